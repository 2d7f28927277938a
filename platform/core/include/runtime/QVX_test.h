/* Test-only interface of the core library. The module never calls these;
 * tests use them to watch and steer the core:
 *
 *  - the call log: the names of the QVX_ functions called, in order, with
 *    their text arguments (calls marked secret are logged without them);
 *  - fault injection: make a later call of a named QVX_ function fail with a
 *    given message; functions that return their value directly (and the error
 *    functions) cannot fail and leave a fault aimed at them pending;
 *  - counters of handles per kind, to check that a handle was released
 *    exactly once.
 *
 * The test functions are not themselves logged. Pointers they return stay
 * valid until the log is cleared or reset, or (QVX_TestLogNames) until the
 * next call of the same function.
 */
#ifndef QVX_TEST_H
#define QVX_TEST_H

#include "QVX.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Clears the log and turns it off, drops all pending faults, and zeroes the
 * created and released totals of every kind. Live handles stay as they are. */
QVX_API void QVX_TestReset(void);

/* ---- Call log (off at start) ---- */
QVX_API void QVX_TestLogEnable(QVX_Bool on);
QVX_API void QVX_TestLogClear(void);
/* Number of entries logged. */
QVX_API int QVX_TestLogCount(void);
/* Entries beyond the log's bound (1,048,576) are not kept; this counts them. */
QVX_API int QVX_TestLogDropped(void);
/* The called function's name ("QVX_UStringGetLength"); null out of range. */
QVX_API const char* QVX_TestLogName(int index);
/* 1 when the call is marked secret: its texts are not recorded. */
QVX_API QVX_Bool QVX_TestLogSecret(int index);
/* 1 when the call returned an error handle (injected or its own). */
QVX_API QVX_Bool QVX_TestLogFailed(int index);
/* Number of text arguments recorded for the entry (0 when secret). */
QVX_API int QVX_TestLogTextCount(int index);
/* One recorded text argument (bytes as given; UTF-16 units as UTF-8); its
 * byte length goes to *length when length is not null. Null out of range. */
QVX_API const char* QVX_TestLogText(int index, int text, int* length);
/* All logged names, each followed by '\n'. */
QVX_API const char* QVX_TestLogNames(void);

/* ---- Fault injection ----
 * The next call of `function` fails, or, with `after` > 0, the call after
 * the next `after` calls of it (which run as usual): it returns an error
 * whose message is exactly `message` (null: "injected fault") and does
 * nothing else. A fault fires once. One fault per function: a new one
 * replaces a pending one. Returns 0 when function is null or after < 0. */
QVX_API QVX_Bool QVX_TestFailNext(const char* function, const char* message, int after);
QVX_API void QVX_TestClearFaults(void);
QVX_API int QVX_TestPendingFaults(void);

/* ---- Handles per kind ----
 * Kinds by name: "Error", "UString", "Obj", "ObjSet", "DictIterator" (and
 * the other kinds of the handle registry). Live: handles held now (for
 * "Error", those still readable in the ring). Created and released: since the
 * last reset (for "Error", released counts the recycled ones). -1 for an
 * unknown kind. */
QVX_API long long QVX_TestLiveHandles(const char* kind);
QVX_API long long QVX_TestCreatedHandles(const char* kind);
QVX_API long long QVX_TestReleasedHandles(const char* kind);

/* ---- Errors ----
 * All that an error handle keeps. Returns 0 (and sets nothing) for a null,
 * unknown or recycled handle. Any out-parameter may be null. */
QVX_API QVX_Bool QVX_TestErrorDetails(QVX_exception_ error, const char** condition, const char** file, int* line,
                                      const char** function, QVX_UInt32* code);
/* Number of newest error handles that stay readable. */
QVX_API int QVX_TestErrorCapacity(void);

/* The clock of QVX_DateSetCurrentTime: a fixed time in seconds since
 * 1970-01-01 UTC, or the system clock again after QVX_TestUseSystemClock. */
QVX_API void QVX_TestSetClock(long long unix_seconds);
QVX_API void QVX_TestUseSystemClock(void);

#ifdef __cplusplus
}
#endif

#endif /* QVX_TEST_H */
