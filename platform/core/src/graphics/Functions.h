// PDF functions as the core reads them: sampled, exponential, stitching and
// calculator functions, read whole from their object (the data copied), so
// an evaluation needs neither the document nor the object any more. The
// colour spaces (tint transforms), shadings and the content reader's
// transfer functions evaluate them here.
#ifndef QVX_CORE_FUNCTIONS_H
#define QVX_CORE_FUNCTIONS_H

#include <cstdint>
#include <memory>
#include <vector>

namespace qvx {
class Node;
}

namespace qvx::fn {

inline constexpr int kMaxPuts = 32;                      // inputs and outputs
inline constexpr std::uint64_t kMaxSamples = 1u << 24;   // values of a sampled table
inline constexpr int kMaxStitchDepth = 16;
inline constexpr std::size_t kMaxProgram = 64 * 1024;    // calculator program bytes
inline constexpr int kMaxNesting = 100;                  // calculator braces
inline constexpr int kMaxStack = 100;

class Function {
 public:
  virtual ~Function() = default;
  int type = 0;  // 0, 2, 3 or 4
  int inputs = 0;
  int outputs = 0;
  std::vector<double> domain;  // 2 * inputs
  std::vector<double> range;   // 2 * outputs, or empty
  std::uint64_t object = 0;    // the handle of the object read, 0 for none
  // Reads `inputs` values from in and writes `outputs` values to out.
  // Throws Failure for a calculator fault or a non-finite result.
  void Eval(const double* in, double* out) const;

 protected:
  virtual void Run(const double* in, double* out) const = 0;
};

using FunctionPtr = std::shared_ptr<const Function>;

// Reads the function of a dictionary or stream (references followed).
// Throws Failure for what is no function, breaks a bound, or reaches itself.
FunctionPtr Read(Node& object);

}  // namespace qvx::fn

#endif
