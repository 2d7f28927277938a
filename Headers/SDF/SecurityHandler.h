// korvane::SDF::SecurityHandler: a handle to a security handler of the core
// (how a document is encrypted, what it permits, its passwords) with an
// owner flag and the mask of hooks a derived class registered. Copying
// clones the core handler and owns the clone; documents hand out views that
// own nothing.
//
// A derived class overrides hooks and calls SetDerived with the mask naming
// them: the object becomes the user data of its core handler, which from
// then on owns it (the core's destroy call deletes it) and calls its hooks
// through the trampolines of __SecHdlrPrivate. A trampoline never lets an
// exception into the core: a hook that throws answers what refuses (no
// clone, not authorized, no edit, no dictionary), which the core reports as
// the error of the call that needed the hook; the class-layer method that
// made that call throws the hook's own exception (HookedCall.h).
#pragma once

#include <exception>
#include <vector>

#include "Headers/Common/Exception.h"
#include "Headers/Common/UString.h"
#include "Headers/SDF/HookedCall.h"
#include "Headers/SDF/Obj.h"
#include "Headers/SDF/SDFDoc.h"

namespace korvane {
namespace SDF {

class SecurityHandler;

// The static functions the core calls for a handler's registered object.
class __SecHdlrPrivate {
 public:
  static void Destroy(void* data);
  static void* CloneHandler(void* data, QVX_SecurityHandler base);
  static QVX_Bool Authorize(void* data, QVX_SecurityHandlerPermission permission);
  static void AuthorizeFailed(void* data);
  static QVX_Bool GetAuthorizationData(void* data, QVX_SecurityHandlerPermission permission);
  static QVX_Bool EditSecurityData(void* data, QVX_SDFDoc doc);
  static QVX_Obj FillEncryptDict(void* data, QVX_SDFDoc doc);
  // The release of the destructor and of assignment: nothing for an object
  // that owns nothing; else the hooks unregistered and the core handler
  // destroyed. Core errors throw.
  static void CleanUp(SecurityHandler& handler);
};

class SecurityHandler {
 public:
  // Of a fixed type: any integer a caller passes is a value of the
  // enumeration, which the core checks.
  enum Permission : int {
    e_owner = 1,
    e_doc_open = 2,
    e_doc_modify = 3,
    e_print = 4,
    e_print_high = 5,
    e_extract_content = 6,
    e_mod_annot = 7,
    e_fill_forms = 8,
    e_access_support = 9,
    e_assemble_doc = 10,
  };
  enum AlgorithmType : int {
    e_RC4_40 = 1,
    e_RC4_128 = 2,
    e_AES = 3,
    e_AES_256 = 4,
  };
  enum DerivedProcFlag : unsigned int {
    has_CloneProc = 1,
    has_AuthProc = 2,
    has_AuthFailedProc = 4,
    has_GetAuthDataProc = 8,
    has_EditSecurDataProc = 16,
    has_FillEncDictProc = 32,
  };

  SecurityHandler() : mp_handler(nullptr), m_owner(true), m_derived_procs(0) {
    Check(QVX_SecurityHandlerCreateDefault(&mp_handler));
  }
  // The core clones a derived handler through its clone hook.
  SecurityHandler(const SecurityHandler& other)
      : mp_handler(nullptr), m_owner(true), m_derived_procs(other.m_derived_procs) {
    CheckHooked([&] { return QVX_SecurityHandlerClone(other.mp_handler, &mp_handler); });
  }
  explicit SecurityHandler(AlgorithmType algorithm) : mp_handler(nullptr), m_owner(true), m_derived_procs(0) {
    Check(QVX_SecurityHandlerCreate(algorithm, &mp_handler));
  }
  // Adopts a handle as it is: no core call, no registration.
  SecurityHandler(QVX_SecurityHandler handle, bool owner, unsigned int derived_procs)
      : mp_handler(handle), m_owner(owner), m_derived_procs(derived_procs) {}
  SecurityHandler(const char* name, int key_length, int encryption_code)
      : mp_handler(nullptr), m_owner(true), m_derived_procs(0) {
    Check(QVX_SecurityHandlerCreateFromEncCode(name, key_length, encryption_code, &mp_handler));
  }
  // A destructor reports nothing: a failing release is let go.
  virtual ~SecurityHandler() {
    try {
      __SecHdlrPrivate::CleanUp(*this);
    } catch (...) {
    }
  }

  SecurityHandler& operator=(const SecurityHandler& other) {
    if (this == &other) return *this;
    __SecHdlrPrivate::CleanUp(*this);
    if (other.mp_handler) {
      CheckHooked([&] { return QVX_SecurityHandlerClone(other.mp_handler, &mp_handler); });
      m_owner = true;
      m_derived_procs = other.m_derived_procs;
    } else {
      mp_handler = nullptr;
      m_owner = false;
      m_derived_procs = 0;
    }
    return *this;
  }

  // ---- Hooks: a derived class overrides those its mask names ----
  virtual void AuthorizeFailed() {
    if (SecurityHandler* derived = Delegate(has_AuthFailedProc)) derived->AuthorizeFailed();
  }
  virtual bool Authorize(Permission permission) {
    if (SecurityHandler* derived = Delegate(has_AuthProc)) return derived->Authorize(permission);
    QVX_Bool result = 0;
    Check(QVX_SecurityHandlerAuthorize(mp_handler, permission, &result));
    return result != 0;
  }
  virtual bool GetAuthorizationData(Permission permission) {
    if (SecurityHandler* derived = Delegate(has_GetAuthDataProc)) return derived->GetAuthorizationData(permission);
    QVX_Bool result = 0;
    Check(QVX_SecurityHandlerGetAuthorizationData(mp_handler, permission, &result));
    return result != 0;
  }
  virtual bool EditSecurityData(SDFDoc& doc) {
    if (SecurityHandler* derived = Delegate(has_EditSecurDataProc)) return derived->EditSecurityData(doc);
    QVX_Bool result = 0;
    Check(QVX_SecurityHandlerEditSecurityData(mp_handler, doc.mp_doc, &result));
    return result != 0;
  }
  virtual Obj FillEncryptDict(SDFDoc& doc) {
    if (SecurityHandler* derived = Delegate(has_FillEncDictProc)) return derived->FillEncryptDict(doc);
    QVX_Obj result = nullptr;
    Check(QVX_SecurityHandlerFillEncryptDict(mp_handler, doc.mp_doc, &result));
    return Obj(result);
  }
  // A new handler the caller takes. `base` is the core's new handler for a
  // derived class to adopt; a plain handler makes its own copy.
  virtual SecurityHandler* CloneHandler(QVX_SecurityHandler base) const {
    if (SecurityHandler* derived = Delegate(has_CloneProc)) return derived->CloneHandler(base);
    // Registered for itself and asked by the core for the clone it made: the
    // clone adopts the core's new handler (a copy would ask the core again).
    if (base && (m_derived_procs & has_CloneProc) && GetDerived() == this)
      return new SecurityHandler(base, false, m_derived_procs);
    return new SecurityHandler(*this);
  }

  // ---- Permissions, algorithm, revision ----
  bool GetPermission(Permission permission) const {
    QVX_Bool result = 0;
    Check(QVX_SecurityHandlerGetPermission(mp_handler, permission, &result));
    return result != 0;
  }
  void SetPermission(Permission permission, bool value) {
    Check(QVX_SecurityHandlerSetPermission(mp_handler, permission, value ? 1 : 0));
  }
  int GetKeyLength() const { return Number(QVX_SecurityHandlerGetKeyLength); }
  int GetEncryptionAlgorithmID() const { return Number(QVX_SecurityHandlerGetEncryptionAlgorithmID); }
  const char* GetHandlerDocName() const {
    const char* result = nullptr;
    Check(QVX_SecurityHandlerGetHandlerDocName(mp_handler, &result));
    return result;
  }
  bool IsModified() const { return Ask(QVX_SecurityHandlerIsModified); }
  void SetModified(bool modified = true) { Check(QVX_SecurityHandlerSetModified(mp_handler, modified ? 1 : 0)); }
  bool IsValid() const { return mp_handler != nullptr; }
  int GetRevisionNumber() { return Number(QVX_SecurityHandlerGetRevisionNumber); }
  void ChangeRevisionNumber(int revision) { Check(QVX_SecurityHandlerChangeRevisionNumber(mp_handler, revision)); }
  void SetEncryptMetadata(bool encrypt) { Check(QVX_SecurityHandlerSetEncryptMetadata(mp_handler, encrypt ? 1 : 0)); }
  bool IsUserPasswordRequired() { return Ask(QVX_SecurityHandlerIsUserPasswordRequired); }
  bool IsMasterPasswordRequired() { return Ask(QVX_SecurityHandlerIsMasterPasswordRequired); }
  bool IsAES() const { return Ask(QVX_SecurityHandlerIsAES); }
  bool IsAES(Obj stream) const {
    QVX_Bool result = 0;
    Check(QVX_SecurityHandlerIsAESObj(mp_handler, stream.mp_obj, &result));
    return result != 0;
  }
  bool IsRC4() const { return Ask(QVX_SecurityHandlerIsRC4); }

  // ---- Passwords ----
  const char* GetUserPassword() {
    const char* result = nullptr;
    Check(QVX_SecurityHandlerGetUserPassword(mp_handler, &result));
    return result;
  }
  unsigned long GetUserPasswordSize() const {
    QVX_UInt32 result = 0;
    Check(QVX_SecurityHandlerGetUserPasswordSize(mp_handler, &result));
    return result;
  }
  const char* GetMasterPassword() {
    const char* result = nullptr;
    Check(QVX_SecurityHandlerGetMasterPassword(mp_handler, &result));
    return result;
  }
  unsigned long GetMasterPasswordSize() const {
    QVX_UInt32 result = 0;
    Check(QVX_SecurityHandlerGetMasterPasswordSize(mp_handler, &result));
    return result;
  }
  void ChangeUserPasswordASCII(const char* password) { Check(QVX_SecurityHandlerChangeUserPassword(mp_handler, password)); }
  void ChangeUserPassword(const UString& password) {
    Check(QVX_SecurityHandlerChangeUserPasswordUString(mp_handler, password.mp_string));
  }
  void ChangeUserPassword(const char* password, unsigned long length) {
    Check(QVX_SecurityHandlerChangeUserPasswordNonAscii(mp_handler, password, length));
  }
  void ChangeUserPassword(const std::vector<unsigned char>& password) {
    Check(QVX_SecurityHandlerChangeUserPasswordBuffer(mp_handler, password.empty() ? nullptr : password.data(),
                                                      password.size()));
  }
  void ChangeMasterPasswordASCII(const char* password) {
    Check(QVX_SecurityHandlerChangeMasterPassword(mp_handler, password));
  }
  void ChangeMasterPassword(const UString& password) {
    Check(QVX_SecurityHandlerChangeMasterPasswordUString(mp_handler, password.mp_string));
  }
  void ChangeMasterPassword(const char* password, unsigned long length) {
    Check(QVX_SecurityHandlerChangeMasterPasswordNonAscii(mp_handler, password, length));
  }
  void ChangeMasterPassword(const std::vector<unsigned char>& password) {
    Check(QVX_SecurityHandlerChangeMasterPasswordBuffer(mp_handler, password.empty() ? nullptr : password.data(),
                                                        password.size()));
  }
  void InitPasswordASCII(const char* password) { Check(QVX_SecurityHandlerInitPassword(mp_handler, password)); }
  void InitPassword(const UString& password) {
    Check(QVX_SecurityHandlerInitPasswordUString(mp_handler, password.mp_string));
  }
  void InitPassword(const char* password, unsigned long length) {
    Check(QVX_SecurityHandlerInitPasswordNonAscii(mp_handler, password, length));
  }
  void InitPassword(const std::vector<unsigned char>& password) {
    Check(QVX_SecurityHandlerInitPasswordBuffer(mp_handler, password.empty() ? nullptr : password.data(),
                                                password.size()));
  }

  // ---- Registration of a derived class's hooks ----
  void SetDerived(unsigned int derived_procs) {
    m_owner = false;
    m_derived_procs = derived_procs;
    Check(QVX_SecurityHandlerSetDerived(
        mp_handler, this, &__SecHdlrPrivate::Destroy,
        derived_procs & has_CloneProc ? &__SecHdlrPrivate::CloneHandler : nullptr,
        derived_procs & has_AuthProc ? &__SecHdlrPrivate::Authorize : nullptr,
        derived_procs & has_AuthFailedProc ? &__SecHdlrPrivate::AuthorizeFailed : nullptr,
        derived_procs & has_GetAuthDataProc ? &__SecHdlrPrivate::GetAuthorizationData : nullptr,
        derived_procs & has_EditSecurDataProc ? &__SecHdlrPrivate::EditSecurityData : nullptr,
        derived_procs & has_FillEncDictProc ? &__SecHdlrPrivate::FillEncryptDict : nullptr));
  }
  // The object registered with the core handler, or null; the core's error
  // is not looked at.
  void* GetDerived() const {
    void* derived = nullptr;
    QVX_SecurityHandlerGetDerived(mp_handler, &derived, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return derived;
  }

  QVX_SecurityHandler mp_handler;
  bool m_owner;
  UInt32 m_derived_procs;

 private:
  // The registered object that answers a hook, when the mask names it. An
  // object registered for itself answers with the core's default, so that
  // a hook never calls itself.
  SecurityHandler* Delegate(unsigned int bit) const {
    if (!(m_derived_procs & bit)) return nullptr;
    auto* derived = static_cast<SecurityHandler*>(GetDerived());
    return derived == this ? nullptr : derived;
  }
  int Number(QVX_exception_ (*question)(QVX_SecurityHandler, int*)) const {
    int result = 0;
    Check(question(mp_handler, &result));
    return result;
  }
  bool Ask(QVX_exception_ (*question)(QVX_SecurityHandler, QVX_Bool*)) const { return Answer(question, mp_handler); }
};

// ---- The trampolines ----

namespace security_detail {

// Runs a hook for the core. What it throws is kept for the class-layer call
// that set the core to work, and the core gets the refusal.
template <class Result, class Body>
Result Answer(Result refusal, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    HookedCall::Keep(std::current_exception());
    return refusal;
  }
}

inline SecurityHandler& Of(void* data, const char* function) {
  if (!data) throw Common::Exception("derived == NULL", 0, "Headers/SDF/SecurityHandler.h", function,
                                     "Failed to obtain derived instance of korvane::SDF::SecurityHandler.");
  return *static_cast<SecurityHandler*>(data);
}

// The core's document for the length of one hook call; it is never released here.
struct HookDocument {
  explicit HookDocument(QVX_SDFDoc handle) : doc(handle) {}
  ~HookDocument() { doc.mp_doc = nullptr; }
  SDFDoc doc;
};

}  // namespace security_detail

inline void __SecHdlrPrivate::Destroy(void* data) {
  if (!data) return;
  try {
    delete static_cast<SecurityHandler*>(data);
  } catch (...) {
  }
}

inline void* __SecHdlrPrivate::CloneHandler(void* data, QVX_SecurityHandler base) {
  return security_detail::Answer<void*>(nullptr, [&]() -> void* {
    SecurityHandler* clone = security_detail::Of(data, "CloneHandler").CloneHandler(base);
    if (clone) clone->m_owner = false;
    return clone;
  });
}

inline QVX_Bool __SecHdlrPrivate::Authorize(void* data, QVX_SecurityHandlerPermission permission) {
  return security_detail::Answer<QVX_Bool>(0, [&]() -> QVX_Bool {
    return security_detail::Of(data, "Authorize").Authorize(static_cast<SecurityHandler::Permission>(permission));
  });
}

inline void __SecHdlrPrivate::AuthorizeFailed(void* data) {
  security_detail::Answer<int>(0, [&] {
    security_detail::Of(data, "AuthorizeFailed").AuthorizeFailed();
    return 0;
  });
}

inline QVX_Bool __SecHdlrPrivate::GetAuthorizationData(void* data, QVX_SecurityHandlerPermission permission) {
  return security_detail::Answer<QVX_Bool>(0, [&]() -> QVX_Bool {
    return security_detail::Of(data, "GetAuthorizationData")
        .GetAuthorizationData(static_cast<SecurityHandler::Permission>(permission));
  });
}

inline QVX_Bool __SecHdlrPrivate::EditSecurityData(void* data, QVX_SDFDoc doc) {
  return security_detail::Answer<QVX_Bool>(0, [&]() -> QVX_Bool {
    security_detail::HookDocument temporary(doc);
    return security_detail::Of(data, "EditSecurityData").EditSecurityData(temporary.doc);
  });
}

inline QVX_Obj __SecHdlrPrivate::FillEncryptDict(void* data, QVX_SDFDoc doc) {
  return security_detail::Answer<QVX_Obj>(nullptr, [&] {
    security_detail::HookDocument temporary(doc);
    return security_detail::Of(data, "FillEncryptDict").FillEncryptDict(temporary.doc).mp_obj;
  });
}

inline void __SecHdlrPrivate::CleanUp(SecurityHandler& handler) {
  if (!handler.m_owner) return;
  handler.m_owner = false;
  if (handler.m_derived_procs != 0)
    Check(QVX_SecurityHandlerSetDerived(handler.mp_handler, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr));
  Check(QVX_SecurityHandlerDestroy(handler.mp_handler));
  handler.mp_handler = nullptr;
}

// ---- The document's security ----

inline bool SDFDoc::IsEncrypted() {
  QVX_Bool result = 0;
  Check(QVX_SDFDocIsEncrypted(mp_doc, &result));
  return result != 0;
}

inline bool SDFDoc::InitSecurityHandler() {
  QVX_Bool result = 0;
  CheckHooked([&] { return QVX_SDFDocInitSecurityHandler(mp_doc, nullptr, &result); });
  return result != 0;
}

inline bool SDFDoc::InitStdSecurityHandler(const char* password, int length) {
  QVX_Bool result = 0;
  CheckHooked([&] { return QVX_SDFDocInitStdSecurityHandler(mp_doc, password, length, &result); });
  return result != 0;
}

inline bool SDFDoc::InitStdSecurityHandler(const UString& password) {
  QVX_Bool result = 0;
  CheckHooked([&] { return QVX_SDFDocInitStdSecurityHandlerUString(mp_doc, password.mp_string, &result); });
  return result != 0;
}

inline bool SDFDoc::InitStdSecurityHandler(const std::vector<unsigned char>& password) {
  QVX_Bool result = 0;
  CheckHooked([&] {
    return QVX_SDFDocInitStdSecurityHandlerBuffer(mp_doc, password.empty() ? nullptr : password.data(),
                                                  password.size(), &result);
  });
  return result != 0;
}

// A view of a document's handler (SDF and PDF documents alike), with the
// mask of the hooks the core reports for it: none without a registered
// object. The core's error of that question is not looked at.
inline SecurityHandler DocumentHandlerView(QVX_SecurityHandler handler) {
  void* derived = nullptr;
  QVX_SecurityHandlerDestroyProc destroy = nullptr;
  QVX_SecurityHandlerCloneProc clone = nullptr;
  QVX_SecurityHandlerAuthProc authorize = nullptr;
  QVX_SecurityHandlerAuthFailedProc authorize_failed = nullptr;
  QVX_SecurityHandlerGetAuthDataProc get_auth_data = nullptr;
  QVX_SecurityHandlerEditSecurDataProc edit_security = nullptr;
  QVX_SecurityHandlerFillEncDictProc fill_encrypt = nullptr;
  QVX_SecurityHandlerGetDerived(handler, &derived, &destroy, &clone, &authorize, &authorize_failed, &get_auth_data,
                                &edit_security, &fill_encrypt);
  unsigned int mask = 0;
  if (derived) {
    if (clone) mask |= SecurityHandler::has_CloneProc;
    if (authorize) mask |= SecurityHandler::has_AuthProc;
    if (authorize_failed) mask |= SecurityHandler::has_AuthFailedProc;
    if (get_auth_data) mask |= SecurityHandler::has_GetAuthDataProc;
    if (edit_security) mask |= SecurityHandler::has_EditSecurDataProc;
    if (fill_encrypt) mask |= SecurityHandler::has_FillEncDictProc;
  }
  return SecurityHandler(handler, false, mask);
}

inline SecurityHandler SDFDoc::GetSecurityHandler() {
  QVX_SecurityHandler handler = nullptr;
  Check(QVX_SDFDocGetSecurityHandler(mp_doc, &handler));
  return DocumentHandlerView(handler);
}

// The handler's core handle passes to the document once the core took it;
// after a failure the copy keeps it and releases it as usual.
inline void SDFDoc::SetSecurityHandler(SecurityHandler handler) {
  Check(QVX_SDFDocSetSecurityHandler(mp_doc, handler.mp_handler));
  handler.m_owner = false;
}

inline void SDFDoc::RemoveSecurity() { Check(QVX_SDFDocRemoveSecurity(mp_doc)); }

}  // namespace SDF
}  // namespace korvane
