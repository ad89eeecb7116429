// Every door policy but the planner, in the order hosts offer them: one
// line each, with the function in the policy's own file that makes it, how
// the policy is written, its one-line summary, its ready form ("" when it
// needs a file) and its name for people (PolicyKind says more). The
// registry (policy_factory.cpp) and the makers' declarations
// (policy_makers.h) are both made from this list, so a new policy is its
// file, its line in sources.cmake and its line here.
//
// Included where DEMON_POLICY(maker, syntax, summary, example, person) is
// defined, once for each use: no include guard.

// clang-format off
DEMON_POLICY(MakeTemperatureDemon, "temperature",
             N_("automatic demon: lets fast atoms right and slow atoms left"),
             "temperature", N_("temperature demon"))
DEMON_POLICY(MakePressureDemon, "pressure",
             N_("automatic demon: a valve, opens only to move atoms net from left to right"),
             "pressure", N_("pressure demon"))
DEMON_POLICY(MakeClosedPolicy, "closed", N_("the door stays shut (0)"), "closed",
             N_("closed door"))
DEMON_POLICY(MakeOpenPolicy, "open", N_("the door stays fully open (25)"), "open",
             N_("open door"))
DEMON_POLICY(MakeFixedPolicy, "fixed:N", N_("the same half-width N (0..255) on every call"),
             "fixed:10", N_("door always open {n} wide"))
DEMON_POLICY(MakeAlternatePolicy, "alternate:A,B",
             N_("A on odd calls, B on even calls (each 0..255)"), "alternate:0,10",
             N_("door {a} and {b} wide in turn"))
DEMON_POLICY(MakeRandomPolicy, "random:SEED",
             N_("a half-width 0..25 drawn each call from generator seed SEED"), "random:1",
             N_("door at random (series {seed})"))
DEMON_POLICY(MakeScriptPolicy, "script:FILE",
             N_("one door 0..255 per line for calls 1, 2, ... (blank and # lines skipped), "
                "then closed"),
             "", N_("doors from the file {file}"))
// clang-format on
