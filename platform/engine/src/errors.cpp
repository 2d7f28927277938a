// Errors and the bailout, and the running call's argument frame.
//
// zend_error hands every message to the host's sink. A fatal level records the
// message and jumps to the innermost bailout point (EG(bailout)), as the
// engine's bailout does; it never returns.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "internal.h"

namespace vlm::engine::detail {
namespace {

// Messages go to one host sink, and a fatal one also ends the running work with a long jump. The
// reporting functions send fatal levels through fatal, which records the text, emits it and jumps
// to the point that guarded last installed; other levels are emitted and return. Handlers run
// under invoke_internal, which keeps a linked stack of argument frames that the parameter
// functions read from its top. Since a jump skips the normal pop, guarded puts both the frame top
// and the previous bailout point back.
ErrorState g_errors;

EventSink* g_sink = nullptr;

std::string vformat(const char* format, va_list args) {
  if (!format) return {};
  va_list copy;
  va_copy(copy, args);
  char small[512];
  // This pass consumes the copy, so args is still unread for a second pass. The returned length
  // excludes the terminator: 511 fits the buffer, while 512 takes a 513-byte string, later trimmed
  // to 512.
  int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return {};
  if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, args);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

[[noreturn]] void bailout() {
  if (std::jmp_buf* target = executor_globals.bailout) VLM_LONGJMP(*reinterpret_cast<BailoutPoint*>(target));
  // Emitted directly, because going through fatal would lead straight back here.
  emit(kCoreError, "Bailed out without a bailout address!");
  std::abort();
}

}  // namespace

ErrorState& errors() { return g_errors; }
Frame* g_top_frame = nullptr;

void emit(int level, std::string_view text) {
  if (g_sink) g_sink->message(level, text);
}

void invoke_internal(const InternalFunction* f, zval* this_ptr, zval** args, int count, zval* result) {
  // The frame lives on this stack and links to its caller, so nested calls unwind in order.
  Frame frame{f->function_name, args, count, g_top_frame};
  g_top_frame = &frame;
  zval* result_ptr = result;
  f->handler(count, result, &result_ptr, this_ptr, 1);
  g_top_frame = frame.caller;
}

}  // namespace vlm::engine::detail

namespace vlm::engine {
using namespace detail;

bool is_fatal_level(int level) {
  return level == kError || level == kParse || level == kCoreError || level == kCompileError ||
         level == kUserError || level == kRecoverableError;
}

bool EventSink::handled(int, std::string_view) { return false; }

void set_sink(EventSink* sink) { g_sink = sink; }
EventSink* sink() { return g_sink; }

}  // namespace vlm::engine

namespace vlm::engine::detail {
void fatal(int level, std::string&& text) {
  g_errors.fatal = true;
  ++g_errors.count;
  g_errors.fatal_message.assign(text);
  // The jump in bailout skips destructors, so a buffer still held here would leak.
  std::string().swap(text);  // frees the caller's buffer now
  mark_objects_destructed();
  emit(level, g_errors.fatal_message);
  bailout();
}
}  // namespace vlm::engine::detail

namespace vlm::engine {

}  // namespace vlm::engine

namespace vlm::engine::detail {
void recoverable(std::string&& text) {
  // A sink that returns true makes this return normally, so callers must be ready to continue.
  if (g_sink && g_sink->handled(kRecoverableError, text)) return;
  fatal(kRecoverableError, std::move(text));
}

bool script_exception_pending() { return executor_globals.exception || world()->exception_pending(); }

void drop_script_exception() {
  if (zval* ex = executor_globals.exception) {
    // Cleared before the release, so code run by that release does not find the old exception
    // still pending.
    executor_globals.exception = nullptr;
    _zval_ptr_dtor(&ex);
  }
  world()->drop_exception();
}
}  // namespace vlm::engine::detail

namespace vlm::engine {

void report(int level, std::string_view text) {
  if (is_fatal_level(level)) fatal(level, std::string(text));
  emit(level, text);
}

bool guarded(void (*fn)(void*), void* context) {
  // Volatile keeps these locals readable after the jump lands; saving the outer point lets guarded
  // calls nest.
  std::jmp_buf* volatile saved = executor_globals.bailout;
  Frame* volatile top = g_top_frame;
  BailoutPoint here;
  volatile bool ok = true;
  executor_globals.bailout = as_bailout(&here);
  if (VLM_SETJMP(here) == 0) {
    fn(context);
  } else {
    ok = false;
    g_top_frame = top;
  }
  executor_globals.bailout = saved;
  return ok;
}

}  // namespace vlm::engine

using namespace vlm::engine;
using namespace vlm::engine::detail;

extern "C" {

void zend_error(int type, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = vformat(format, args);
  // Must precede fatal, which never returns.
  va_end(args);
  if (is_fatal_level(type)) fatal(type, std::move(text));
  emit(type, text);
}

void zend_wrong_param_count(void) {
  const char* name = !g_top_frame || !g_top_frame->name ? "main" : g_top_frame->name;
  zend_error(E_WARNING, "Wrong parameter count for %s()", name);
}

int _zend_get_parameters_array_ex(int param_count, zval*** argument_array) {
  const Frame* f = g_top_frame;
  // A negative count reads as a huge one.
  if (!f || static_cast<unsigned>(param_count) > static_cast<unsigned>(f->count) ||
      (param_count > 0 && !argument_array))
    return FAILURE;
  zval** arg = f->args;
  // Each output entry points at a slot of the frame, not at a copy of its value. Asking for 2 of 3
  // arguments yields args and args + 1.
  for (zval*** out = argument_array, ***end = argument_array + param_count; out != end; ++out) *out = arg++;
  return SUCCESS;
}

}  // extern "C"
