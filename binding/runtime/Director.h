// Directors: class-layer objects whose virtual hooks are answered by a PHP
// value. The base keeps that value; HookCall makes one call of a script
// method with the hook's arguments turned into PHP values.
#pragma once

#include <engine/zend_abi.h>

#include "binding/runtime/Registry.h"

#include <cstddef>
#include <map>
#include <string>

namespace Swig {

// An item of a director's ownership map: deleted with its holder.
class GCItem {
 public:
  virtual ~GCItem() {}
};

class GCItem_var {
 public:
  GCItem_var(GCItem* item = nullptr) : _item(item) {}
  GCItem_var(const GCItem_var&) = delete;
  GCItem_var& operator=(const GCItem_var&) = delete;
  GCItem_var(GCItem_var&& other) noexcept : _item(other._item) { other._item = nullptr; }
  GCItem_var& operator=(GCItem_var&& other) noexcept {
    if (this != &other) {
      delete _item;
      _item = other._item;
      other._item = nullptr;
    }
    return *this;
  }
  ~GCItem_var() { delete _item; }
  GCItem* operator->() const { return _item; }

 private:
  GCItem* _item;
};

// Base of the module's directors. It keeps a counted reference on its own
// copy of the PHP value it was made with, so the value stays valid for as
// long as the director can be called, whatever happens to the script variable
// it came from; the destructor gives the reference back.
class Director {
 public:
  explicit Director(zval* self);
  ~Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  zval* swig_get_self() const { return self_object; }

  // Whether the script class `cname` has a method under exactly the key
  // `lc_fname` that a class of another name declares. The engine keys method
  // tables by lower-case names, so a name with capitals is never found.
  static bool swig_is_overridden_method(const char* cname, const char* lc_fname);

 protected:
  zval* self_object;
  std::map<void*, GCItem_var> ownership_map;
};

// Director errors. They are no standard exceptions: the exception guard of a
// flat function reports them as "Unknown error". The message is copied into
// the module's own storage for the error globals, so it stays readable after
// the exception is gone.
class DirectorException {
 public:
  DirectorException(int code, const char* hdr, const char* msg);
  const char* getMessage() const { return swig_msg.c_str(); }

 protected:
  std::string swig_msg;
};

class DirectorPureVirtualException : public DirectorException {
 public:
  explicit DirectorPureVirtualException(const char* msg);
  [[noreturn]] static void raise(const char* msg);
};

}  // namespace Swig

namespace vlm {

// One call of a script method from a hook. The arguments are added in order;
// `run` calls the method on the director's value and examines nothing of the
// outcome (an exception the method throws stays pending for the script).
// When the call has returned, the arguments and the result are released, and
// the values made with `borrowed` stop converting: they point at data that
// lives only for the hook call.
class HookCall {
 public:
  static constexpr int kMaxArgs = 17;

  HookCall();
  ~HookCall();
  HookCall(const HookCall&) = delete;
  HookCall& operator=(const HookCall&) = delete;

  void flag(bool value);
  void integer(long value);
  void number(double value);
  // A copy of the text up to its zero byte; null gives PHP null. A text too
  // long for the engine ends the script with "String size overflow".
  void text(const char* value);
  // A script object on a borrowing resource of the given type pointing at
  // `data`.
  void borrowed(void* data, Ty slot);

  // A binary string of the bytes, zero bytes included.
  void bytes(const char* data, size_t length);

  // Calls `method` on `self` ("this pointer is NULL" ends the script when
  // there is no value).
  void run(zval* self, const char* method);
  // What the method returned (PHP null before `run`); released with the call.
  zval* result() const { return result_; }
  // Whether the method left an exception pending for the script.
  bool threw() const { return threw_; }

 private:
  zval* next();

  zval* args_[kMaxArgs];
  int count_ = 0;
  size_t borrowed_ = 0;
  zval* result_ = nullptr;
  bool threw_ = false;
};

}  // namespace vlm
