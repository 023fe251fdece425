#pragma once

// Angle constants, in double precision like the literals they replace.
inline constexpr double PI = 3.14159265358979323846;
inline constexpr double TWO_PI = 6.28318530717958647693;
inline constexpr double HALF_PI = 1.57079632679489661923;
inline constexpr double DEG_TO_RAD = PI / 180.0;
inline constexpr double RAD_TO_DEG = 180.0 / PI;
