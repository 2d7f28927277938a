// korvane::SDF::SecurityHandler: passwords, permissions, algorithms; the
// hook operations and their registration.
#include "Headers/SDF/SecurityHandler.h"

#include "binding/runtime/Secrets.h"
#include "binding/runtime/Declare.h"

#include <stdexcept>

namespace vlm {
using korvane::SDF::Obj;
using korvane::SDF::SDFDoc;
using korvane::SDF::SecurityHandler;

namespace {

// Supplies the default for the form of SetModified without a flag: a call with the handler alone
// marks it modified. Clearing the mark takes the two-argument form, which passes the script's own
// value.
void set_modified(SecurityHandler& h) { h.SetModified(true); }

// The password families: bytes of a VectorUChar, a text, or the bytes of a
// string with a length that must lie within it.
void change_user_bytes(SecurityHandler& h, ByteVector password) { h.ChangeUserPassword(password.bytes); }
void change_user_text(SecurityHandler& h, SecretText password) { h.ChangeUserPassword(password.text); }
// The length is checked against the string before the core sees the pointer, since the core gets
// only an address and a count and can't tell where the string ends. For an 8-byte string, a length
// of 3 passes the check and 9 does not. The cast gives the check the signed type it is called with
// elsewhere, while the core gets the length as it came.
void change_user_counted(SecurityHandler& h, CountedBytes password, unsigned long length) {
  h.ChangeUserPassword(password.within(static_cast<long long>(length)), length);
}
void change_master_bytes(SecurityHandler& h, ByteVector password) { h.ChangeMasterPassword(password.bytes); }
void change_master_text(SecurityHandler& h, SecretText password) { h.ChangeMasterPassword(password.text); }
// Same order as the user password form: the bound is tested while the argument is evaluated, so a
// length beyond the string stops the call before ChangeMasterPassword runs.
void change_master_counted(SecurityHandler& h, CountedBytes password, unsigned long length) {
  h.ChangeMasterPassword(password.within(static_cast<long long>(length)), length);
}
void init_bytes(SecurityHandler& h, ByteVector password) { h.InitPassword(password.bytes); }
void init_text(SecurityHandler& h, SecretText password) { h.InitPassword(password.text); }
// Takes the password by address and count, so its extent comes from the length argument and not
// from a terminating zero. The length may be shorter than the string but not longer.
void init_counted(SecurityHandler& h, CountedBytes password, unsigned long length) {
  h.InitPassword(password.within(static_cast<long long>(length)), length);
}

// A script's handler has no hooks of its own (the class has no director):
// its base hooks would answer for themselves, and the core's destroy call
// would become a second owner of an object its resource owns. So it
// registers nothing, whatever the mask.
void set_derived(SecurityHandler&, unsigned int) {
  throw std::logic_error(
      "SecurityHandler_SetDerived: a script's security handler has no hooks of its own to register (the class has "
      "no director)");
}

// The cast gives the result the static type that its resource type is chosen from. It makes no
// check at run time, so the stored pointer must really be that of a SecurityHandler; a null
// pointer stays null.
SecurityHandler* get_derived(SecurityHandler& h) { return static_cast<SecurityHandler*>(h.GetDerived()); }

// securityhandler_clonehandler: the clone is a new handler, which the
// resource owns and releases.
struct CloneOwned {
  // The two arguments are the handler to clone and the box with the core handler that the clone is
  // based on.
  static constexpr int arity = 2;
  static bool kinds(zval*** slots) {
    return Self<SecurityHandler>::kind(*slots[0]) && Arg<QVX_SecurityHandler>::kind(*slots[1]);
  }
  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    Self<SecurityHandler> self;
    Arg<QVX_SecurityHandler> base;
    // Both arguments are converted before either is resolved, and the chain stops at the first
    // failure, so CloneHandler runs only with two usable values. The 2 is the argument's position,
    // as handed to the conversion for its messages.
    if (!self.load(declared, slots[0]) || !base.load(declared, 2, slots[1]) || !self.resolve(declared) ||
        !base.resolve(declared, 2))
      return false;
    return guarded([&] {
      SecurityHandler* clone = self.get().CloneHandler(base.get());
      if (!clone) {
        // No clone is a result and not an error: the script gets null and the call counts as
        // successful.
        ret_null(rv);
        return true;
      }
      // The clone owns its core handler unless it adopted the one in the box,
      // which is not the script's to hand over.
      clone->m_owner = clone->mp_handler != base.get();
      // The final 1 makes the resource the owner of the clone, unlike the 0 used for borrowed
      // elements. Ownership of the core handler is settled before this point, so that it already
      // holds on either way out. With core handler A in the box, a clone on B gets m_owner true
      // and a clone on A gets false.
      if (ret_object(rv, clone, Wrapped<SecurityHandler>::slot, 1)) return true;
      // No resource took the clone, so it is still this function's to delete. With m_owner already
      // set, a core handler adopted from the box stays with its holder.
      delete clone;
      return false;
    });
  }
};

using Bool = bool (SecurityHandler::*)() const;

}  // namespace

// Binds the script names to the class. Plain members go through method, families with several
// forms through overloaded, and operations that need their own ownership or error handling through
// the wrappers above.
VLM_CLASS(SecurityHandler) {
  // Forms with equal argument counts are told apart by the kinds of their arguments: one argument
  // is a handler to copy or an algorithm, and three begin with either a boxed core handler or a
  // name.
  c.add(overloaded<"new_SecurityHandler", Ctor<SecurityHandler>, Ctor<SecurityHandler, const SecurityHandler&>,
                   Ctor<SecurityHandler, SecurityHandler::AlgorithmType>,
                   Ctor<SecurityHandler, QVX_SecurityHandler, bool, unsigned int>,
                   Ctor<SecurityHandler, const char*, int, int>>());
  c.add(method<"SecurityHandler_GetPermission", &SecurityHandler::GetPermission>());
  c.add(method<"SecurityHandler_SetPermission", &SecurityHandler::SetPermission>());
  c.add(method<"SecurityHandler_GetKeyLength", &SecurityHandler::GetKeyLength>());
  c.add(method<"SecurityHandler_GetEncryptionAlgorithmID", &SecurityHandler::GetEncryptionAlgorithmID>());
  c.add(method<"SecurityHandler_GetHandlerDocName", &SecurityHandler::GetHandlerDocName>());
  c.add(method<"SecurityHandler_IsModified", &SecurityHandler::IsModified>());
  c.add(overloaded<"SecurityHandler_SetModified", SelfFunction<&set_modified>, Method<&SecurityHandler::SetModified>>());
  c.add(method<"SecurityHandler_IsValid", &SecurityHandler::IsValid>());
  c.add(method<"SecurityHandler_GetRevisionNumber", &SecurityHandler::GetRevisionNumber>());
  c.add(method<"SecurityHandler_ChangeRevisionNumber", &SecurityHandler::ChangeRevisionNumber>());
  c.add(method<"SecurityHandler_SetEncryptMetadata", &SecurityHandler::SetEncryptMetadata>());
  c.add(method<"SecurityHandler_IsUserPasswordRequired", &SecurityHandler::IsUserPasswordRequired>());
  c.add(method<"SecurityHandler_IsMasterPasswordRequired", &SecurityHandler::IsMasterPasswordRequired>());
  // IsAES is overloaded in the class, so each cast picks one signature: the first asks about the
  // handler as a whole, the second about a given object.
  c.add(overloaded<"SecurityHandler_IsAES", Method<static_cast<Bool>(&SecurityHandler::IsAES)>,
                   Method<static_cast<bool (SecurityHandler::*)(Obj) const>(&SecurityHandler::IsAES)>>());
  c.add(method<"SecurityHandler_IsRC4", &SecurityHandler::IsRC4>());
  c.add(method<"SecurityHandler_GetUserPassword", &SecurityHandler::GetUserPassword>());
  c.add(method<"SecurityHandler_GetUserPasswordSize", &SecurityHandler::GetUserPasswordSize>());
  c.add(method<"SecurityHandler_GetMasterPassword", &SecurityHandler::GetMasterPassword>());
  c.add(method<"SecurityHandler_GetMasterPasswordSize", &SecurityHandler::GetMasterPasswordSize>());
  c.add(method<"SecurityHandler_ChangeUserPasswordASCII", &SecurityHandler::ChangeUserPasswordASCII>());
  // The first two forms both take one password value and differ by its kind, a byte vector or a
  // text. The third is set apart by its extra length argument.
  c.add(overloaded<"SecurityHandler_ChangeUserPassword", SelfFunction<&change_user_bytes>,
                   SelfFunction<&change_user_text>,
                   SelfFunction<&change_user_counted>>());
  c.add(method<"SecurityHandler_ChangeMasterPasswordASCII", &SecurityHandler::ChangeMasterPasswordASCII>());
  c.add(overloaded<"SecurityHandler_ChangeMasterPassword", SelfFunction<&change_master_bytes>,
                   SelfFunction<&change_master_text>,
                   SelfFunction<&change_master_counted>>());
  c.add(method<"SecurityHandler_InitPasswordASCII", &SecurityHandler::InitPasswordASCII>());
  c.add(overloaded<"SecurityHandler_InitPassword", SelfFunction<&init_bytes>,
                   SelfFunction<&init_text>,
                   SelfFunction<&init_counted>>());
  // This pointer and m_owner belong together, as CloneOwned shows: the flag says whether this
  // object owns the core handler that the pointer names. Code that changes one has to consider the
  // other.
  member<"SecurityHandler_mp_handler_set", "SecurityHandler_mp_handler_get", &SecurityHandler::mp_handler>(c);
  member<"SecurityHandler_m_owner_set", "SecurityHandler_m_owner_get", &SecurityHandler::m_owner>(c);
  member<"SecurityHandler_m_derived_procs_set", "SecurityHandler_m_derived_procs_get",
         &SecurityHandler::m_derived_procs>(c);

  // The hook operations: for every handler a script holds, the base ones.
  c.add(method<"SecurityHandler_AuthorizeFailed", &SecurityHandler::AuthorizeFailed>());
  c.add(method<"SecurityHandler_Authorize", &SecurityHandler::Authorize>());
  c.add(method<"SecurityHandler_GetAuthorizationData", &SecurityHandler::GetAuthorizationData>());
  c.add(method<"SecurityHandler_EditSecurityData", &SecurityHandler::EditSecurityData>());
  c.add(method<"SecurityHandler_FillEncryptDict", &SecurityHandler::FillEncryptDict>());
  // Bound through its own struct because a plain method entry would not set m_owner on the clone
  // by comparing it with the box.
  c.add(flat<"SecurityHandler_CloneHandler", CloneOwned>());
  // The name stays registered so that a script calling it gets the explanation in set_derived.
  c.add(flat<"SecurityHandler_SetDerived", SelfFunction<&set_derived>>());
  c.add(flat<"SecurityHandler_GetDerived", SelfFunction<&get_derived>>());

  c.constant("SecurityHandler_e_owner", SecurityHandler::e_owner);
  c.constant("SecurityHandler_e_doc_open", SecurityHandler::e_doc_open);
  c.constant("SecurityHandler_e_doc_modify", SecurityHandler::e_doc_modify);
  c.constant("SecurityHandler_e_print", SecurityHandler::e_print);
  c.constant("SecurityHandler_e_print_high", SecurityHandler::e_print_high);
  c.constant("SecurityHandler_e_extract_content", SecurityHandler::e_extract_content);
  c.constant("SecurityHandler_e_mod_annot", SecurityHandler::e_mod_annot);
  c.constant("SecurityHandler_e_fill_forms", SecurityHandler::e_fill_forms);
  c.constant("SecurityHandler_e_access_support", SecurityHandler::e_access_support);
  c.constant("SecurityHandler_e_assemble_doc", SecurityHandler::e_assemble_doc);
  c.constant("SecurityHandler_e_RC4_40", SecurityHandler::e_RC4_40);
  c.constant("SecurityHandler_e_RC4_128", SecurityHandler::e_RC4_128);
  c.constant("SecurityHandler_e_AES", SecurityHandler::e_AES);
  c.constant("SecurityHandler_e_AES_256", SecurityHandler::e_AES_256);
  // The has_ values are there for scripts to read; a mask built from them and given to SetDerived
  // is refused like any other.
  c.constant("SecurityHandler_has_CloneProc", SecurityHandler::has_CloneProc);
  c.constant("SecurityHandler_has_AuthProc", SecurityHandler::has_AuthProc);
  c.constant("SecurityHandler_has_AuthFailedProc", SecurityHandler::has_AuthFailedProc);
  c.constant("SecurityHandler_has_GetAuthDataProc", SecurityHandler::has_GetAuthDataProc);
  c.constant("SecurityHandler_has_EditSecurDataProc", SecurityHandler::has_EditSecurDataProc);
  c.constant("SecurityHandler_has_FillEncDictProc", SecurityHandler::has_FillEncDictProc);
  // Resources made by the constructors and by CloneOwned share this class's slot, so both are
  // released by the same routine.
  c.deletes<SecurityHandler>();
  boxes<QVX_SecurityHandler>();
}

}  // namespace vlm
