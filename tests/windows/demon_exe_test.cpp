// demon.exe as a user runs it: a console program started with its own
// B_KORDUN.dll beside it, printing the run's summary and ending with the
// library's two report windows, which a watcher reads and closes.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "tests/library/message_window_watcher_windows.h"

namespace {

struct Finished {
  DWORD exitCode = 1;
  std::string out;  // standard output and standard error
  std::vector<kordun_test::MessageWindow> windows;
};

std::wstring FolderOfThisProgram() {
  std::vector<wchar_t> path(32768);
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  std::wstring folder(path.data(), length);
  return folder.substr(0, folder.find_last_of(L"\\/"));
}

// Starts demon.exe beside this program with arguments, its standard output
// and error both to output (inherited), its input this program's.
BOOL StartDemon(const std::wstring& arguments, HANDLE output, PROCESS_INFORMATION& process) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = output;
  startup.hStdError = output;
  const std::wstring program = FolderOfThisProgram() + L"\\demon.exe";
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  return CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process);
}

Finished RunDemon(const std::wstring& arguments) {
  Finished finished;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return finished;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

  PROCESS_INFORMATION process{};
  const BOOL started = StartDemon(arguments, writeEnd, process);
  CloseHandle(writeEnd);
  if (!started) {
    CloseHandle(readEnd);
    finished.out = "CreateProcessW failed with error " + std::to_string(GetLastError());
    return finished;
  }

  kordun_test::MessageWindowWatcher::Options options;
  options.process = process.dwProcessId;
  kordun_test::MessageWindowWatcher watcher(options);
  char buffer[4096];
  for (DWORD got = 0; ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0;)
    finished.out.append(buffer, got);
  WaitForSingleObject(process.hProcess, INFINITE);
  GetExitCodeProcess(process.hProcess, &finished.exitCode);
  finished.windows = watcher.Stop();
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CloseHandle(readEnd);
  return finished;
}

TEST(DemonExe, RunsTheOpenDoorAndShowsTheLibrarysReport) {
  const Finished run = RunDemon(L"run --policy open --quiet");
  EXPECT_EQ(run.exitCode, 0u) << run.out;
  // Standard output in text mode, as Windows programs write it: CR LF.
  EXPECT_NE(run.out.find("atom difference (right - left): 26\r\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("temperature difference |right - left| x 1000: 8.14437866210938\r\n"),
            std::string::npos)
      << run.out;
  const char* expected[] = {
      "ВСЕ!", "Результат:\r\nРазность атомов 26\r\nРазность температур 8.14437866210938\r\n"};
  ASSERT_EQ(run.windows.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(run.windows[i].caption, "demon") << i;
    EXPECT_EQ(run.windows[i].text, expected[i]) << i;
  }
}

// The ANSI code page of an English locale is 1252, which has no Cyrillic: a
// narrow main() would receive these paths with question marks.
TEST(DemonExe, TakesPathsOutsideTheAnsiCodePage) {
  const std::wstring folder = FolderOfThisProgram() + L"\\библиотека Кордуна";
  const std::wstring library = folder + L"\\B_KORDUN.dll";
  const std::wstring csv = folder + L"\\прогон.csv";
  CreateDirectoryW(folder.c_str(), nullptr);
  ASSERT_EQ(GetACP(), 1252u);
  ASSERT_TRUE(
      CopyFileW((FolderOfThisProgram() + L"\\B_KORDUN.dll").c_str(), library.c_str(), FALSE))
      << GetLastError();
  DeleteFileW(csv.c_str());
  const Finished run =
      RunDemon(L"--library \"" + library + L"\" run --policy open --quiet --csv \"" + csv + L"\"");
  EXPECT_EQ(run.exitCode, 0u) << run.out;
  EXPECT_EQ(run.windows.size(), 2u);
  // The library was loaded from the Cyrillic folder: it is the only copy
  // the run could have used under that name, and the output went there too.
  EXPECT_NE(GetFileAttributesW(csv.c_str()), INVALID_FILE_ATTRIBUTES) << run.out;
  DeleteFileW(csv.c_str());
  DeleteFileW(library.c_str());
  RemoveDirectoryW(folder.c_str());
}

// "-" gives standard output exactly the file: line feeds, not CR LF.
TEST(DemonExe, AnOutputOnStandardOutputIsTheFileByteForByte) {
  const std::wstring folder = FolderOfThisProgram();
  for (const wchar_t* option : {L"--csv", L"--json", L"--record"}) {
    SCOPED_TRACE(std::string(option, option + std::wcslen(option)));
    const std::wstring file = folder + L"\\piped-output.txt";
    DeleteFileW(file.c_str());
    const Finished saved = RunDemon(L"run --policy open --quiet --no-report " +
                                    std::wstring(option) + L" \"" + file + L"\"");
    ASSERT_EQ(saved.exitCode, 0u) << saved.out;
    std::string content;
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    char buffer[4096];
    for (DWORD got = 0; ReadFile(handle, buffer, sizeof buffer, &got, nullptr) && got > 0;)
      content.append(buffer, got);
    CloseHandle(handle);
    DeleteFileW(file.c_str());
    ASSERT_GT(content.size(), 100u);
    EXPECT_EQ(content.find('\r'), std::string::npos) << "the file itself has plain line feeds";
    // Standard error's figures come first (before the file is written), in
    // the same pipe here.
    const Finished piped =
        RunDemon(L"run --policy open --quiet --no-report " + std::wstring(option) + L" -");
    ASSERT_EQ(piped.exitCode, 0u) << piped.out;
    ASSERT_GE(piped.out.size(), content.size());
    EXPECT_EQ(piped.out.substr(piped.out.size() - content.size()), content);
  }
}

TEST(DemonExe, NamesALibraryThatCannotBeLoadedInUtf8) {
  const Finished run = RunDemon(L"--library нет\\B_KORDUN.dll run --policy open --quiet");
  EXPECT_NE(run.exitCode, 0u);
  EXPECT_NE(run.out.find("cannot load the library нет\\B_KORDUN.dll"), std::string::npos)
      << run.out;
  EXPECT_TRUE(run.windows.empty());
}

TEST(DemonExe, PrintsTheProjectVersion) {
  const Finished run = RunDemon(L"--version");
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(run.out, "demon " KORDUN_VERSION "\r\n");
  EXPECT_TRUE(run.windows.empty());
}

TEST(DemonExe, NamesALibraryThatCannotBeLoaded) {
  const Finished run =
      RunDemon(L"--library no-such-folder\\B_KORDUN.dll run --policy open --quiet");
  EXPECT_NE(run.exitCode, 0u);
  const std::string named = "cannot load the library no-such-folder\\B_KORDUN.dll: ";
  const std::size_t at = run.out.find(named);
  ASSERT_NE(at, std::string::npos) << run.out;
  // The system's own words for why, not an error number.
  const std::string why =
      run.out.substr(at + named.size(), run.out.find('\r', at) - at - named.size());
  EXPECT_GE(why.size(), 10u) << run.out;
  EXPECT_EQ(why.find("error 126"), std::string::npos) << run.out;
  EXPECT_TRUE(run.windows.empty());
}

// Under a Russian user language (the test runs with LC_ALL=ru_RU.UTF-8,
// which Wine takes as the user's and the UI language).
TEST(DemonExeRussian, SpeaksTheUsersLanguageInUtf8ThroughAPipe) {
  const Finished run = RunDemon(L"run --policy open --quiet --no-report");
  EXPECT_EQ(run.exitCode, 0u) << run.out;
  EXPECT_NE(run.out.find("разность атомов (справа - слева): 26\r\n"), std::string::npos) << run.out;
  // The language's decimal comma, as the library's report writes it.
  EXPECT_NE(run.out.find("x 1000: 8,14437866210938\r\n"), std::string::npos) << run.out;
  const Finished bad = RunDemon(L"run --policy nosuch");
  EXPECT_NE(bad.out.find("неизвестная политика 'nosuch'"), std::string::npos) << bad.out;
  // --lang wins over the user's language.
  const Finished english = RunDemon(L"--lang en run --policy nosuch");
  EXPECT_NE(english.out.find("unknown policy 'nosuch'"), std::string::npos) << english.out;
}

// A console reads what it is given as UTF-16: UTF-8 bytes written to it
// would show in its code page as mojibake.
TEST(DemonExeRussian, WritesToAConsoleInUtf16) {
  FreeConsole();
  ASSERT_TRUE(AllocConsole()) << GetLastError();
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherit, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(console, INVALID_HANDLE_VALUE) << GetLastError();
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(console, &info));
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD filled = 0;
  FillConsoleOutputCharacterW(console, L' ', cells, {0, 0}, &filled);
  SetConsoleCursorPosition(console, {0, 0});

  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartDemon(L"run --policy nosuch", console, process)) << GetLastError();
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  std::wstring screen(cells, L' ');
  DWORD read = 0;
  ReadConsoleOutputCharacterW(console, screen.data(), cells, {0, 0}, &read);
  screen.resize(read);
  CloseHandle(console);
  FreeConsole();
  EXPECT_NE(screen.find(L"неизвестная политика 'nosuch'"), std::wstring::npos);
  EXPECT_NE(screen.find(L"Параметры: 'demon run --help'."), std::wstring::npos);
}

// demon.exe plans with the same event model and exact solver (CaDiCaL
// here) as the native demon, and prints the same figures. From the layout
// the bound is reached; after 200 calls of doors 0, 7, 14, 21, 2, ... it is
// out of reach and only the solver can prove the best plan.
TEST(DemonExe, ThePlannerProvesTheBestRunsFiguresAsTheNativeDemonDoes) {
  const std::wstring script = FolderOfThisProgram() + L"\\planner-prefix.txt";
  {
    std::string doors;
    for (int call = 0; call < 200; ++call) doors += std::to_string(call * 7 % 26) + "\n";
    HANDLE file = CreateFileW(script.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, doors.data(), static_cast<DWORD>(doors.size()), &written, nullptr);
    CloseHandle(file);
  }
  const std::wstring prefix = L"--policy \"script:" + script + L"\" --then ";
  struct Case {
    std::wstring policy;
    std::string start;  // the line's beginning, up to its seconds
    std::string rest;   // after the seconds
  };
  const Case cases[] = {
      {L"--policy planner:pressure", "planner:pressure planned calls 1 to 1000 in ",
       ": 962, bound 962 (the bound is reached: no doors do better)"},
      {L"--policy planner:report", "planner:report planned calls 1 to 1000 in ",
       ": 3575.83856582642, bound 3575.83856582642 (the bound is reached: no doors do better)"},
      {L"--policy planner:temperature", "planner:temperature planned calls 1 to 1000 in ",
       ": 3524.36017990112, bound 3524.36017990112 (the bound is reached: no doors do better)"},
      {prefix + L"planner:temperature", "planner:temperature planned calls 201 to 1000 in ",
       ": 3458.38570594788, bound 3458.38570594788 (proven best by the exact solver; the "
       "per-atom bound is 3464.47610855103)"},
      {prefix + L"planner:pressure", "planner:pressure planned calls 201 to 1000 in ",
       ": 942, bound 942 (proven best by the exact solver; the per-atom bound is 944)"},
      {prefix + L"planner:report", "planner:report planned calls 201 to 1000 in ",
       ": 3458.38570594788, bound 3458.38570594788 (proven best by the exact solver; the "
       "per-atom bound is 3464.47610855103)"},
  };
  for (const Case& c : cases) {
    const Finished run = RunDemon(L"run " + c.policy + L" --threads 2 --quiet");
    EXPECT_EQ(run.exitCode, 0u) << run.out;
    const std::size_t start = run.out.find(c.start);
    ASSERT_NE(start, std::string::npos) << run.out;
    const std::size_t end = run.out.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << run.out;
    const std::string line = run.out.substr(start, end - start);
    // The seconds vary; everything after them is the plan.
    EXPECT_TRUE(line.ends_with(" s" + c.rest)) << line;
    // The solver says nothing of its own ("c ..." lines).
    EXPECT_EQ(run.out.find("\nc "), std::string::npos) << run.out;
  }
  DeleteFileW(script.c_str());
}

}  // namespace
