#pragma once
#include <cstdint>

namespace quizdata {

// The run's random generator; tests script the draws.
class Random {
 public:
  virtual ~Random() = default;
  // A whole number from 0 to n - 1, uniformly (n >= 1).
  virtual int32_t Next(int32_t n) = 0;
};

}  // namespace quizdata
