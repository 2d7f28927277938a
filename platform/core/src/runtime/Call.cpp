// The entry road's test side: the call log and fault injection, and the
// test-only interface of QVX_test.h.
#include "Call.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "Handles.h"
#include "QVX_test.h"
#include "Text.h"

namespace qvx {

// Copies the text into a string the log can own, following one length rule for both widths: -1
// means up to the first zero, zero or more is an exact count, and a null pointer or any lower
// length gives an empty string.
std::string LogText::Capture() const {
  if (wide_) {
    if (units_ == nullptr || length_ < -1) return {};
    std::size_t count = 0;
    if (length_ == -1) {
      while (units_[count] != 0) ++count;
    } else {
      count = static_cast<std::size_t>(length_);
    }
    // The view covers exactly count units, so zeros inside an explicit length are kept and
    // converted too.
    return text::ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(units_), count));
  }
  if (data_ == nullptr || length_ < -1) return {};
  if (length_ == -1) return std::string(data_);
  return std::string(data_, static_cast<std::size_t>(length_));
}

namespace detail {
// Only a hint that Enter is worth calling. Relaxed order is enough because Enter reads logging and
// faults again under the mutex, so a call that sees an old value does no harm to the state.
std::atomic<bool> g_testing{false};
}

namespace {

constexpr std::size_t kLogBound = std::size_t{1} << 20;

struct LogEntry {
  std::string name;
  std::vector<std::string> texts;
  bool secret = false;
  bool failed = false;
};

struct Fault {
  int after = 0;
  std::string message;
};

struct TestState {
  std::mutex mutex;
  bool logging = false;
  // A deque keeps entries in place as it grows, so the pointers handed out
  // by the log accessors stay valid.
  std::deque<LogEntry> log;
  // Entry numbers keep rising across clears. After 5 entries and a clear this is 5, so the next
  // entry is number 5 although it sits at log[0], and a late MarkFailed(3) hits nothing.
  std::size_t first_index = 0;  // log index of log.front(), for MarkFailed after a clear
  std::size_t dropped = 0;
  std::unordered_map<std::string, Fault> faults;
  std::string names;

  // The caller holds the mutex and calls this after each change to logging or faults; otherwise
  // calls would skip Enter while a fault waits, or keep taking the slow path for nothing.
  void UpdateActive() { detail::g_testing.store(logging || !faults.empty(), std::memory_order_relaxed); }
  // Takes a position in the current log, not the entry number Enter gives out. Call it, and read
  // the entry it returns, with the mutex held.
  const LogEntry* At(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= log.size()) return nullptr;
    return &log[static_cast<std::size_t>(index)];
  }
};

TestState& State() {
  static TestState* state = new TestState();  // outlives every static destructor
  return *state;
}

}  // namespace

namespace detail {

// Works in two phases: the log and the fault table are handled under the mutex, then the error is
// built after the lock is gone. The caller passes entry as -1, and it stays so when nothing was
// logged.
QVX_exception_ Enter(const char* name, bool secret, bool can_fail, std::initializer_list<LogText> texts,
                     long long& entry) noexcept {
  std::string injected;
  bool inject = false;
  try {
    TestState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.logging) {
      if (state.log.size() < kLogBound) {
        LogEntry record;
        record.name = name;
        record.secret = secret;
        // Texts of a secret call are not even captured, so no copy of them is made here.
        if (!secret) {
          for (const LogText& text : texts) record.texts.push_back(text.Capture());
        }
        state.log.push_back(std::move(record));
        entry = static_cast<long long>(state.first_index + state.log.size() - 1);
      } else {
        // A full log refuses new entries rather than dropping old ones, which keeps positions and
        // handed-out pointers stable.
        ++state.dropped;
      }
    }
    // Calls made through Direct pass can_fail as false, so they neither use up a fault nor count
    // down its delay.
    if (can_fail && !state.faults.empty()) {
      auto fault = state.faults.find(name);
      if (fault != state.faults.end()) {
        // With after = 2, two calls pass and take it to 1 and then 0; the third call finds 0,
        // fails and removes the fault.
        if (fault->second.after > 0) {
          --fault->second.after;
        } else {
          injected = std::move(fault->second.message);
          inject = true;
          state.faults.erase(fault);
          // Erasing the last fault while logging is off turns the fast path back on.
          state.UpdateActive();
        }
      }
    }
  } catch (...) {
    // The log could not grow: the call itself goes on unlogged.
  }
  if (!inject) return nullptr;
  // The lock taken in the try block has ended here. MarkFailed locks the same non-recursive mutex,
  // so calling it inside that block would deadlock.
  if (entry >= 0) MarkFailed(entry);
  // The injected message is used as given, without the "<call>: " prefix that CallError adds.
  return MakeError("injected fault", "", 0, name, injected.c_str(), 0);
}

void MarkFailed(long long entry) noexcept {
  TestState& state = State();
  std::lock_guard lock(state.mutex);
  const auto index = static_cast<std::size_t>(entry);
  // The first test must come before the subtraction, which is unsigned and would wrap for an entry
  // cleared while its call was still running.
  if (index >= state.first_index && index - state.first_index < state.log.size()) {
    state.log[index - state.first_index].failed = true;
  }
}

}  // namespace detail
}  // namespace qvx

using qvx::State;
using qvx::TestState;

namespace {

// The caller holds the mutex. first_index has to advance before the log is emptied, since it needs
// the old size. Pointers given out by the log accessors end here.
void ClearLog(TestState& state) {
  state.first_index += state.log.size();
  state.log.clear();
  state.dropped = 0;
  state.names.clear();
}

// The figures for one kind by name; false for an unknown kind.
bool CountsByName(const char* name, long long& live, long long& created, long long& released) {
  qvx::Kind kind;
  if (name == nullptr || !qvx::KindByName(name, kind)) return false;
  // Errors live in their own ring and not in the registry; a record overwritten by a newer error
  // counts as released.
  if (kind == qvx::Kind::Error) {
    const qvx::ErrorCounts counts = qvx::CountErrors();
    live = static_cast<long long>(counts.live);
    created = static_cast<long long>(counts.created);
    released = static_cast<long long>(counts.recycled);
  } else {
    const qvx::KindCounts counts = qvx::Registry::Instance().Counts(kind);
    live = static_cast<long long>(counts.live);
    created = static_cast<long long>(counts.created);
    released = static_cast<long long>(counts.released);
  }
  return true;
}

}  // namespace

extern "C" {

void QVX_TestReset(void) {
  TestState& state = State();
  {
    std::lock_guard lock(state.mutex);
    ClearLog(state);
    state.logging = false;
    state.faults.clear();
    state.UpdateActive();
  }
  qvx::Registry::Instance().ResetTotals();
  qvx::ResetErrorTotals();
}

void QVX_TestLogEnable(QVX_Bool on) {
  TestState& state = State();
  std::lock_guard lock(state.mutex);
  // Switching the log off keeps the entries already recorded, so they can still be read.
  state.logging = on != 0;
  state.UpdateActive();
}

void QVX_TestLogClear(void) {
  TestState& state = State();
  std::lock_guard lock(state.mutex);
  ClearLog(state);
}

int QVX_TestLogCount(void) {
  TestState& state = State();
  std::lock_guard lock(state.mutex);
  return static_cast<int>(state.log.size());
}

int QVX_TestLogDropped(void) {
  TestState& state = State();
  std::lock_guard lock(state.mutex);
  return static_cast<int>(state.dropped);
}

// The name stays readable until the log is cleared or reset; an index out of range gives null.
const char* QVX_TestLogName(int index) {
  TestState& state = State();
  std::lock_guard lock(state.mutex);
  const qvx::LogEntry* entry = state.At(index);
  return entry ? entry->name.c_str() : nullptr;
}

QVX_Bool QVX_TestLogSecret(int index) {
  TestState& state = State();
  std::lock_guard lock(state.mutex);
  const qvx::LogEntry* entry = state.At(index);
  return entry && entry->secret;
}

QVX_Bool QVX_TestLogFailed(int index) {
  TestState& state = State();
  std::lock_guard lock(state.mutex);
  const qvx::LogEntry* entry = state.At(index);
  return entry && entry->failed;
}

// Gives 0 for a secret entry as well as for an index out of range.
int QVX_TestLogTextCount(int index) {
  TestState& state = State();
  std::lock_guard lock(state.mutex);
  const qvx::LogEntry* entry = state.At(index);
  return entry ? static_cast<int>(entry->texts.size()) : 0;
}

const char* QVX_TestLogText(int index, int text, int* length) {
  TestState& state = State();
  std::lock_guard lock(state.mutex);
  const qvx::LogEntry* entry = state.At(index);
  if (entry == nullptr || text < 0 || static_cast<std::size_t>(text) >= entry->texts.size()) return nullptr;
  const std::string& value = entry->texts[static_cast<std::size_t>(text)];
  // A captured text may hold zero bytes, so only this length tells its true end. It is left
  // untouched when the result is null.
  if (length) *length = static_cast<int>(value.size());
  return value.c_str();
}

// Joins the names in call order, each followed by a newline, as in "A\nB\n". The buffer is shared,
// so the result lasts only until the next call of this function or a clear.
const char* QVX_TestLogNames(void) {
  TestState& state = State();
  std::lock_guard lock(state.mutex);
  try {
    state.names.clear();
    for (const qvx::LogEntry& entry : state.log) {
      state.names += entry.name;
      state.names += '\n';
    }
  } catch (...) {
    state.names.clear();
  }
  return state.names.c_str();
}

// Keeps one fault per function name: a second request for the same name replaces the first, delay
// included. A null function or a negative delay is refused.
QVX_Bool QVX_TestFailNext(const char* function, const char* message, int after) {
  if (function == nullptr || after < 0) return 0;
  TestState& state = State();
  std::lock_guard lock(state.mutex);
  try {
    state.faults[function] = qvx::Fault{after, message ? message : "injected fault"};
  } catch (...) {
    return 0;
  }
  state.UpdateActive();
  return 1;
}

void QVX_TestClearFaults(void) {
  TestState& state = State();
  std::lock_guard lock(state.mutex);
  state.faults.clear();
  state.UpdateActive();
}

int QVX_TestPendingFaults(void) {
  TestState& state = State();
  std::lock_guard lock(state.mutex);
  return static_cast<int>(state.faults.size());
}

// Gives -1 for a null or unknown kind, which keeps that apart from a true count of 0.
long long QVX_TestLiveHandles(const char* kind) {
  long long live, created, released;
  return CountsByName(kind, live, created, released) ? live : -1;
}

long long QVX_TestCreatedHandles(const char* kind) {
  long long live, created, released;
  return CountsByName(kind, live, created, released) ? created : -1;
}

long long QVX_TestReleasedHandles(const char* kind) {
  long long live, created, released;
  return CountsByName(kind, live, created, released) ? released : -1;
}

// Each output may be null, and none is written when the handle is not found. The strings belong to
// the error record and are not copies.
QVX_Bool QVX_TestErrorDetails(QVX_exception_ error, const char** condition, const char** file, int* line,
                              const char** function, QVX_UInt32* code) {
  const qvx::ErrorRecord* record = nullptr;
  if (!qvx::FindError(error, record)) return 0;
  if (condition) *condition = record->condition.c_str();
  if (file) *file = record->file.c_str();
  if (line) *line = record->line;
  if (function) *function = record->function.c_str();
  if (code) *code = record->code;
  return 1;
}

int QVX_TestErrorCapacity(void) { return static_cast<int>(qvx::kErrorCapacity); }

}  // extern "C"
