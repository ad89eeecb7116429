{ The smallest complete host of B_KORDUN in Free Pascal.

  It loads the library at run time, finds its exports by name, plays a
  simple demon that holds the door at one half-width for the whole run
  (0, closed, unless told otherwise), prints the run's figures and then
  makes the one more call in which the library shows its own report.

    host LIBRARY [DOOR] [--no-report]

  Linux:  fpc -Mobjfpc host.pas
          ./host "$(pkg-config --variable=library B_KORDUN)"

  With the door closed it prints -16 and 35.0236892700195, the figures of
  the library's report.

  Windows Pascal hosts (Delphi, or Free Pascal for i386-win32): B_KORDUN.dll
  is 32-bit and its entry points are stdcall, the convention of Win32 DLLs,
  so declare them stdcall as below. A DLL from a
  B_KORDUN-<version>-win32-register.zip takes its one argument in EAX, as
  Pascal's own default `register` convention does: declare them register
  there; a ...-win32-cdecl.zip DLL wants cdecl. Elsewhere the library uses
  the platform's C convention (cdecl). }
program host;

uses
  SysUtils, DynLibs;

type
  { The status block as the library lays it out: packed, little-endian,
    16,020 bytes. }
  TAtom = packed record
    X, Y, VX, VY: Single;
  end;
  TStatusBlock = packed record
    StepsLeft: LongInt;         { 1000 after M_BEGIN, 0 once the run is over }
    LeftAtoms: LongInt;         { atoms at X <= 100 after the last movement }
    RightAtoms: LongInt;        { atoms at X > 100 }
    LeftTemperature: Single;    { left chamber's mean of |VX| + |VY| }
    RightTemperature: Single;   { right chamber's (0 when empty) }
    Atoms: array[0..999] of TAtom;
  end;
  PStatusBlock = ^TStatusBlock;
  PPStatusBlock = ^PStatusBlock;

  TBeginProc = procedure(Block: PPStatusBlock); {$ifdef WINDOWS}stdcall{$else}cdecl{$endif};
  TStepProc = procedure(Door: Byte); {$ifdef WINDOWS}stdcall{$else}cdecl{$endif};

{$if SizeOf(TStatusBlock) <> 16020}
  {$error TStatusBlock must be the library's 16,020 bytes}
{$endif}

var
  Library_: TLibHandle;
  BeginRun: TBeginProc;
  Step: TStepProc;
  Block: PStatusBlock;
  Door: LongInt;
  Difference: Double;

begin
  if ParamCount < 1 then
  begin
    WriteLn(StdErr, 'usage: host LIBRARY [DOOR] [--no-report]');
    Halt(2);
  end;
  Door := 0;
  if (ParamCount >= 2) and (not TryStrToInt(ParamStr(2), Door) or (Door < 0) or (Door > 255)) then
  begin
    WriteLn(StdErr, 'host: the door''s half-width is 0..255, not ', ParamStr(2));
    Halt(2);
  end;

  Library_ := LoadLibrary(ParamStr(1));
  if Library_ = NilHandle then
  begin
    WriteLn(StdErr, 'host: cannot load ', ParamStr(1));
    Halt(3);
  end;
  BeginRun := TBeginProc(GetProcedureAddress(Library_, 'M_BEGIN'));
  Step := TStepProc(GetProcedureAddress(Library_, 'M_RAB'));
  if (BeginRun = nil) or (Step = nil) then
  begin
    WriteLn(StdErr, 'host: ', ParamStr(1), ' lacks M_BEGIN or M_RAB');
    Halt(3);
  end;

  Block := nil;
  BeginRun(@Block);
  if Block = nil then
  begin
    WriteLn(StdErr, 'host: the library gave no status block');
    Halt(3);
  end;
  { The demon: one door for every call of the run. }
  while Block^.StepsLeft > 0 do
    Step(Door);

  { The figures as the library's report gives them: right minus left, and
    the temperatures' difference times 1000, both singles widened first. }
  Difference := Abs(Double(Block^.RightTemperature) - Double(Block^.LeftTemperature)) * 1000.0;
  WriteLn('door ', Door, ': left ', Block^.LeftAtoms, ' atoms, right ', Block^.RightAtoms, ' atoms');
  WriteLn('atom difference (right - left): ', Block^.RightAtoms - Block^.LeftAtoms);
  WriteLn('temperature difference x 1000: ',
          FloatToStrF(Difference, ffGeneral, 15, 0, DefaultFormatSettings));
  { Before the report: its windows are modal and would hide what is not out. }
  Flush(Output);
  if ParamStr(3) <> '--no-report' then
    Step(0); { the run is over: the library shows its report }
end.
