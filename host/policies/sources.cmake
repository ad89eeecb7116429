# The door policies' sources, for every build that has them: demon and its
# windows (host/CMakeLists.txt) and the page's module (web/CMakeLists.txt),
# so a new policy's file is named here once. The planner's policy needs the
# planner's search and threads; the builds that have those add it themselves.
set(KORDUN_POLICY_SOURCES
  alternate_policy.cpp
  closed_policy.cpp
  crossing_forecast.cpp
  door_number.cpp
  door_tally.cpp
  fixed_policy.cpp
  open_policy.cpp
  policy_factory.cpp
  pressure_demon.cpp
  random_policy.cpp
  script_policy.cpp
  temperature_demon.cpp)
list(TRANSFORM KORDUN_POLICY_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
