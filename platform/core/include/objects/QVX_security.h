/* Part of the core's flat interface; included by QVX.h, not on its own.
 *
 * Security handlers, the security of documents (encryption with the PDF
 * standard security handler), and signature handlers.
 *
 * ---- Security handlers ----
 * A security handler holds how a document is encrypted and who may do what:
 * the algorithm, its revision (R) and key length, the permissions (the P
 * bits), whether metadata is encrypted, the user and master (owner)
 * passwords, and the password given to it for unlocking (InitPassword).
 *
 * Algorithms (QVX_SecurityHandlerCreate) and how a save writes them:
 *   1 RC4, 40-bit key: V 1, R 2 (or 3);
 *   2 RC4, 128-bit key: V 2, R 3 (or R 4: V 4 with an RC4 crypt filter);
 *   3 AES, 128-bit key: V 4, R 4, crypt filter AESV2;
 *   4 AES, 256-bit key: V 5, R 6 (or 5), crypt filter AESV3.
 * CreateDefault makes algorithm 4. CreateFromEncCode takes the handler name
 * ("Standard" is the only one there is), the key length in bytes and the
 * encryption code V: 1 (key 5 bytes), 2 (5 to 16), 4 (16, AES) or 5 (32).
 * GetKeyLength gives the key length in bytes, GetEncryptionAlgorithmID the
 * V, GetHandlerDocName "Standard". ChangeRevisionNumber takes only the
 * revisions of its algorithm listed above.
 *
 * A new handler grants every permission, has empty passwords and encrypts
 * metadata. Permissions (QVX_SecurityHandlerPermission): 1 owner, 2 open
 * the document, 3 modify, 4 print, 5 print in high quality, 6 extract
 * content, 7 annotate, 8 fill forms, 9 extract for accessibility, 10
 * assemble. GetPermission gives the permission as the handler records it
 * (3 to 10: the P bit; 1: whether the handler gives owner rights, true for a
 * handler a caller made and for a document opened with its master password;
 * 2: whether the document it describes is open for reading); SetPermission
 * sets 3 to 10 and refuses 1 and 2, which follow from the passwords.
 * Authorize answers whether the one who opened the document may do it: an
 * owner everything, anyone else what the permissions grant, nothing while
 * the document is locked. GetAuthorizationData answers false (the standard
 * handler has no way of its own to ask for a password), EditSecurityData
 * true, and FillEncryptDict gives a new direct dictionary of the document
 * holding the encryption dictionary the handler would write for it.
 *
 * Passwords are bytes: the plain and the UString forms take text (UTF-8),
 * the NonAscii and Buffer forms exactly `length` bytes, zero bytes included
 * for RC4 and AES-128 (revisions 2 to 4). AES-256 passwords (revisions 5 and
 * 6) are text: setting one holding a zero byte (user, master or the one
 * given for unlocking, on a handler of AES-256) is an error. A handler read
 * from a file knows the user password once it was given (or, for R 2 to 4,
 * recovered with the master password) and the master password once it was
 * given; GetUserPassword and GetMasterPassword give null for a password not
 * known, and their sizes 0. Every call that takes a password is marked
 * secret in the test log; no message ever holds one.
 *
 * A handler is modified (IsModified) once its passwords, permissions,
 * revision or metadata flag changed; the document whose handler is modified
 * is saved with new security, in full.
 *
 * Handlers made here belong to the caller, who destroys them (Destroy of
 * null does nothing). A handler given to a document (SetSecurityHandler)
 * belongs to the document from then on; the one a document hands out
 * (GetSecurityHandler) is the document's own: destroying either is an
 * error. Clone makes a handler of the caller's with the same settings and
 * passwords; the clone of null is null.
 *
 * Hooks (SetDerived): a handler may hand its decisions to an object of the
 * caller's, the user data, through the hooks below. The library calls them
 * synchronously, on the calling thread:
 *   clone            when the handler is cloned, with the new handler: the
 *                    object answered becomes the clone's user data, with
 *                    the same hooks;
 *   authorize        after a password matched when a document is unlocked,
 *                    with permission 2: false keeps the document locked;
 *   authorize_failed when unlocking failed;
 *   get_auth_data    after that, with permission 2: true when the object
 *                    gave the handler another password to try (InitPassword);
 *                    at most three passwords are tried per call;
 *   edit_security    before a save writes new security: false stops the save;
 *   fill_encrypt     after the library made the new encryption dictionary:
 *                    the entries of the dictionary answered join it, except
 *                    those the encryption itself fixes (Filter, V, R, Length,
 *                    P, O, U, OE, UE, Perms, CF, StmF, StrF, EncryptMetadata);
 *   destroy          when the library lets the user data go: the handler is
 *                    destroyed, or SetDerived registers other user data (null
 *                    included). Registering the same user data again calls
 *                    nothing.
 * Hooks answer by their result alone; a hook has no way to report an error,
 * so a caller's hook that fails answers what refuses: no object, false, no
 * dictionary. The library makes every refusal that leaves the work undone
 * the error of the call that needed the decision, naming the hook: a clone
 * hook that gives no object fails the clone; an authorize hook that refused
 * a password that matched (with no other password opening the document)
 * fails the unlocking, where a password that matched nothing answers false;
 * an edit hook's false and a fill hook's missing dictionary fail the save.
 * The false of get_auth_data is the standard answer: no more passwords. A
 * hook left null gives the default above. GetDerived reports what is
 * registered.
 *
 * ---- Document security ----
 * A document read from an encrypted file has the handler that file names
 * (standard security only; another /Filter, or a damaged /Encrypt
 * dictionary, makes the file one that cannot be read). If the empty
 * password opens it, it opens readable; otherwise it opens locked and
 * InitStdSecurityHandler unlocks it with the user or the master password:
 * true when the password (a text, or exactly `length` bytes) matched, false
 * (the document staying as it was) when not. InitSecurityHandler does the
 * same with the password given to the document's handler (InitPassword),
 * empty unless set, and the hooks above. A document without security needs
 * no password: both answer true. Unlocking an open document again with the
 * master password gives the owner's rights. A password holding a zero byte
 * opens a file of revisions 2 to 4 as any other; for an AES-256 file it is
 * an error. A linearized save of a file whose user password holds a zero
 * byte needs the master password, holding none (qpdf, which linearizes,
 * takes passwords as C strings): an error otherwise.
 *
 * IsEncrypted: the document has a security handler. SetSecurityHandler gives
 * the document a handler (it takes the handle; after an error the caller
 * still owns it); RemoveSecurity takes the document's handler away. Both are
 * changes of security, as a modified handler is: the next save is a full
 * one (IsFullSaveRequired), written with the handler's settings and
 * passwords (or without encryption), with a new encryption dictionary; a
 * document read from a file keeps the first element of its /ID. Until then
 * saves keep the file's security: a full save encrypts everything again
 * with the file's key, an incremental save encrypts what it appends with
 * it. A save that needs a password the handler does not know (a master
 * password never given) is an error. Locked documents take no change.
 *
 * ---- Signature handlers ----
 * A signature handler computes signatures for the library while it signs a
 * document: its callbacks give the handler's name, take the bytes to sign
 * (any number of times), reset it, and give the finished signature, whose
 * bytes must stay valid until the next call of that callback on the same
 * user data. Each returns an error handle; an error makes signing fail. A
 * handler made by Create belongs to the caller until a document takes it
 * (AddSignatureHandler); destroy is called when the library drops it (the
 * document is destroyed, or the handler removed or destroyed). Documents
 * know their handlers by identifiers that are never given twice in a
 * process; GetSignatureHandler of an identifier the document does not know
 * gives null. The standard handler is made from a PKCS #12 file or its
 * bytes with the password that opens it (RSA or ECDSA keys; CMS signatures
 * over SHA-256); its user data is null. HasSignatures: the document's form
 * holds a signature field with a value. */
#ifndef QVX_SECURITY_H
#define QVX_SECURITY_H

#ifdef __cplusplus
extern "C" {
#endif

struct QVX_SecurityHandler_s;
typedef struct QVX_SecurityHandler_s* QVX_SecurityHandler;
typedef int QVX_SecurityHandlerPermission;

/* A string made from a text that is a secret (a password), as
 * QVX_UStringCreateFromCharString makes it; the test log records the call
 * without the text. */
QVX_API QVX_exception_ QVX_UStringCreateFromSecret(const char* bytes, int length, enum QVX_TextEncoding encoding,
                                                   QVX_UString* result);

typedef void (*QVX_SecurityHandlerDestroyProc)(void* data);
typedef void* (*QVX_SecurityHandlerCloneProc)(void* data, QVX_SecurityHandler base);
typedef QVX_Bool (*QVX_SecurityHandlerAuthProc)(void* data, QVX_SecurityHandlerPermission permission);
typedef void (*QVX_SecurityHandlerAuthFailedProc)(void* data);
typedef QVX_Bool (*QVX_SecurityHandlerGetAuthDataProc)(void* data, QVX_SecurityHandlerPermission permission);
typedef QVX_Bool (*QVX_SecurityHandlerEditSecurDataProc)(void* data, QVX_SDFDoc doc);
typedef QVX_Obj (*QVX_SecurityHandlerFillEncDictProc)(void* data, QVX_SDFDoc doc);

/* ---- Security handlers ---- */
QVX_API QVX_exception_ QVX_SecurityHandlerCreateDefault(QVX_SecurityHandler* result);
QVX_API QVX_exception_ QVX_SecurityHandlerCreate(int algorithm, QVX_SecurityHandler* result);
QVX_API QVX_exception_ QVX_SecurityHandlerCreateFromEncCode(const char* name, int key_length, int encryption_code,
                                                            QVX_SecurityHandler* result);
QVX_API QVX_exception_ QVX_SecurityHandlerClone(QVX_SecurityHandler handler, QVX_SecurityHandler* result);
QVX_API QVX_exception_ QVX_SecurityHandlerDestroy(QVX_SecurityHandler handler);

QVX_API QVX_exception_ QVX_SecurityHandlerGetPermission(QVX_SecurityHandler handler,
                                                        QVX_SecurityHandlerPermission permission, QVX_Bool* result);
QVX_API QVX_exception_ QVX_SecurityHandlerSetPermission(QVX_SecurityHandler handler,
                                                        QVX_SecurityHandlerPermission permission, QVX_Bool value);
QVX_API QVX_exception_ QVX_SecurityHandlerGetKeyLength(QVX_SecurityHandler handler, int* result);
QVX_API QVX_exception_ QVX_SecurityHandlerGetEncryptionAlgorithmID(QVX_SecurityHandler handler, int* result);
QVX_API QVX_exception_ QVX_SecurityHandlerGetHandlerDocName(QVX_SecurityHandler handler, const char** result);
QVX_API QVX_exception_ QVX_SecurityHandlerIsModified(QVX_SecurityHandler handler, QVX_Bool* result);
QVX_API QVX_exception_ QVX_SecurityHandlerSetModified(QVX_SecurityHandler handler, QVX_Bool modified);
QVX_API QVX_exception_ QVX_SecurityHandlerGetRevisionNumber(QVX_SecurityHandler handler, int* result);
QVX_API QVX_exception_ QVX_SecurityHandlerChangeRevisionNumber(QVX_SecurityHandler handler, int revision);
QVX_API QVX_exception_ QVX_SecurityHandlerSetEncryptMetadata(QVX_SecurityHandler handler, QVX_Bool encrypt);
QVX_API QVX_exception_ QVX_SecurityHandlerIsUserPasswordRequired(QVX_SecurityHandler handler, QVX_Bool* result);
QVX_API QVX_exception_ QVX_SecurityHandlerIsMasterPasswordRequired(QVX_SecurityHandler handler, QVX_Bool* result);
QVX_API QVX_exception_ QVX_SecurityHandlerIsAES(QVX_SecurityHandler handler, QVX_Bool* result);
/* Whether the object (a stream or string of the document) is encrypted with
 * AES: a stream with its own Identity crypt filter is not encrypted at all. */
QVX_API QVX_exception_ QVX_SecurityHandlerIsAESObj(QVX_SecurityHandler handler, QVX_Obj obj, QVX_Bool* result);
QVX_API QVX_exception_ QVX_SecurityHandlerIsRC4(QVX_SecurityHandler handler, QVX_Bool* result);

/* Password texts belong to the handler and stay valid until its password changes. */
QVX_API QVX_exception_ QVX_SecurityHandlerGetUserPassword(QVX_SecurityHandler handler, const char** result);
QVX_API QVX_exception_ QVX_SecurityHandlerGetUserPasswordSize(QVX_SecurityHandler handler, QVX_UInt32* result);
QVX_API QVX_exception_ QVX_SecurityHandlerGetMasterPassword(QVX_SecurityHandler handler, const char** result);
QVX_API QVX_exception_ QVX_SecurityHandlerGetMasterPasswordSize(QVX_SecurityHandler handler, QVX_UInt32* result);
QVX_API QVX_exception_ QVX_SecurityHandlerChangeUserPassword(QVX_SecurityHandler handler, const char* password);
QVX_API QVX_exception_ QVX_SecurityHandlerChangeUserPasswordUString(QVX_SecurityHandler handler, QVX_UString password);
QVX_API QVX_exception_ QVX_SecurityHandlerChangeUserPasswordNonAscii(QVX_SecurityHandler handler,
                                                                     const char* password, QVX_Size length);
QVX_API QVX_exception_ QVX_SecurityHandlerChangeUserPasswordBuffer(QVX_SecurityHandler handler,
                                                                   const QVX_UChar* password, QVX_Size length);
QVX_API QVX_exception_ QVX_SecurityHandlerChangeMasterPassword(QVX_SecurityHandler handler, const char* password);
QVX_API QVX_exception_ QVX_SecurityHandlerChangeMasterPasswordUString(QVX_SecurityHandler handler,
                                                                      QVX_UString password);
QVX_API QVX_exception_ QVX_SecurityHandlerChangeMasterPasswordNonAscii(QVX_SecurityHandler handler,
                                                                       const char* password, QVX_Size length);
QVX_API QVX_exception_ QVX_SecurityHandlerChangeMasterPasswordBuffer(QVX_SecurityHandler handler,
                                                                     const QVX_UChar* password, QVX_Size length);
QVX_API QVX_exception_ QVX_SecurityHandlerInitPassword(QVX_SecurityHandler handler, const char* password);
QVX_API QVX_exception_ QVX_SecurityHandlerInitPasswordUString(QVX_SecurityHandler handler, QVX_UString password);
QVX_API QVX_exception_ QVX_SecurityHandlerInitPasswordNonAscii(QVX_SecurityHandler handler, const char* password,
                                                               QVX_Size length);
QVX_API QVX_exception_ QVX_SecurityHandlerInitPasswordBuffer(QVX_SecurityHandler handler, const QVX_UChar* password,
                                                             QVX_Size length);

/* The standard answers of the decisions hooks take over (see above). */
QVX_API QVX_exception_ QVX_SecurityHandlerAuthorize(QVX_SecurityHandler handler,
                                                    QVX_SecurityHandlerPermission permission, QVX_Bool* result);
QVX_API QVX_exception_ QVX_SecurityHandlerGetAuthorizationData(QVX_SecurityHandler handler,
                                                               QVX_SecurityHandlerPermission permission,
                                                               QVX_Bool* result);
QVX_API QVX_exception_ QVX_SecurityHandlerEditSecurityData(QVX_SecurityHandler handler, QVX_SDFDoc doc,
                                                           QVX_Bool* result);
QVX_API QVX_exception_ QVX_SecurityHandlerFillEncryptDict(QVX_SecurityHandler handler, QVX_SDFDoc doc,
                                                          QVX_Obj* result);

QVX_API QVX_exception_ QVX_SecurityHandlerSetDerived(QVX_SecurityHandler handler, void* data,
                                                     QVX_SecurityHandlerDestroyProc destroy,
                                                     QVX_SecurityHandlerCloneProc clone,
                                                     QVX_SecurityHandlerAuthProc authorize,
                                                     QVX_SecurityHandlerAuthFailedProc authorize_failed,
                                                     QVX_SecurityHandlerGetAuthDataProc get_auth_data,
                                                     QVX_SecurityHandlerEditSecurDataProc edit_security,
                                                     QVX_SecurityHandlerFillEncDictProc fill_encrypt);
/* Any out-parameter may be null. */
QVX_API QVX_exception_ QVX_SecurityHandlerGetDerived(QVX_SecurityHandler handler, void** data,
                                                     QVX_SecurityHandlerDestroyProc* destroy,
                                                     QVX_SecurityHandlerCloneProc* clone,
                                                     QVX_SecurityHandlerAuthProc* authorize,
                                                     QVX_SecurityHandlerAuthFailedProc* authorize_failed,
                                                     QVX_SecurityHandlerGetAuthDataProc* get_auth_data,
                                                     QVX_SecurityHandlerEditSecurDataProc* edit_security,
                                                     QVX_SecurityHandlerFillEncDictProc* fill_encrypt);

/* ---- Document security (SDF, PDF and FDF documents alike) ---- */
QVX_API QVX_exception_ QVX_SDFDocIsEncrypted(QVX_SDFDoc doc, QVX_Bool* result);
/* `custom` must be null. */
QVX_API QVX_exception_ QVX_SDFDocInitSecurityHandler(QVX_SDFDoc doc, void* custom, QVX_Bool* result);
QVX_API QVX_exception_ QVX_SDFDocInitStdSecurityHandler(QVX_SDFDoc doc, const char* password, int length,
                                                        QVX_Bool* result);
QVX_API QVX_exception_ QVX_SDFDocInitStdSecurityHandlerUString(QVX_SDFDoc doc, QVX_UString password,
                                                               QVX_Bool* result);
QVX_API QVX_exception_ QVX_SDFDocInitStdSecurityHandlerBuffer(QVX_SDFDoc doc, const QVX_UChar* password,
                                                              QVX_Size length, QVX_Bool* result);
/* The document's own handler, or null when it has none. */
QVX_API QVX_exception_ QVX_SDFDocGetSecurityHandler(QVX_SDFDoc doc, QVX_SecurityHandler* result);
QVX_API QVX_exception_ QVX_SDFDocSetSecurityHandler(QVX_SDFDoc doc, QVX_SecurityHandler handler);
QVX_API QVX_exception_ QVX_SDFDocRemoveSecurity(QVX_SDFDoc doc);

/* The same for PDF documents. */
QVX_API QVX_exception_ QVX_PDFDocIsEncrypted(QVX_PDFDoc doc, QVX_Bool* result);
QVX_API QVX_exception_ QVX_PDFDocInitSecurityHandler(QVX_PDFDoc doc, void* custom, QVX_Bool* result);
QVX_API QVX_exception_ QVX_PDFDocInitStdSecurityHandler(QVX_PDFDoc doc, const char* password, int length,
                                                        QVX_Bool* result);
QVX_API QVX_exception_ QVX_PDFDocInitStdSecurityHandlerUString(QVX_PDFDoc doc, QVX_UString password,
                                                               QVX_Bool* result);
QVX_API QVX_exception_ QVX_PDFDocInitStdSecurityHandlerBuffer(QVX_PDFDoc doc, const QVX_UChar* password,
                                                              QVX_Size length, QVX_Bool* result);
QVX_API QVX_exception_ QVX_PDFDocGetSecurityHandler(QVX_PDFDoc doc, QVX_SecurityHandler* result);
QVX_API QVX_exception_ QVX_PDFDocSetSecurityHandler(QVX_PDFDoc doc, QVX_SecurityHandler handler);
QVX_API QVX_exception_ QVX_PDFDocRemoveSecurity(QVX_PDFDoc doc);

/* ---- Signature handlers ---- */
struct QVX_SignatureHandler_s;
typedef struct QVX_SignatureHandler_s* QVX_SignatureHandler;
typedef size_t QVX_SignatureHandlerId;

/* A run of bytes: the first byte's address and the count. */
typedef struct QVX_signaturedata {
  const QVX_UChar* data;
  QVX_Size length;
} QVX_signaturedata, QVX_SignatureData;

typedef QVX_exception_ (*QVX_SignatureHandlerGetNameProc)(QVX_UString* result, void* data);
typedef QVX_exception_ (*QVX_SignatureHandlerAppendDataProc)(QVX_signaturedata bytes, void* data);
typedef QVX_exception_ (*QVX_SignatureHandlerResetProc)(QVX_Bool* result, void* data);
typedef QVX_exception_ (*QVX_SignatureHandlerCreateSignatureProc)(QVX_signaturedata* result, void* data);
typedef QVX_exception_ (*QVX_SignatureHandlerDestroyProc)(void* data);

QVX_API QVX_exception_ QVX_SignatureHandlerCreate(QVX_SignatureHandlerGetNameProc get_name,
                                                  QVX_SignatureHandlerAppendDataProc append_data,
                                                  QVX_SignatureHandlerResetProc reset,
                                                  QVX_SignatureHandlerCreateSignatureProc create_signature,
                                                  QVX_SignatureHandlerDestroyProc destroy, void* data,
                                                  QVX_SignatureHandler* result);
QVX_API QVX_exception_ QVX_SignatureHandlerGetUserImpl(QVX_SignatureHandler handler, void** result);
/* A handler no document took; one a document holds is the document's. */
QVX_API QVX_exception_ QVX_SignatureHandlerDestroy(QVX_SignatureHandler handler);

QVX_API QVX_exception_ QVX_PDFDocAddSignatureHandler(QVX_PDFDoc doc, QVX_SignatureHandler handler,
                                                     QVX_SignatureHandlerId* result);
QVX_API QVX_exception_ QVX_PDFDocAddStdSignatureHandlerFromFile(QVX_PDFDoc doc, QVX_UString path,
                                                                QVX_UString password, QVX_SignatureHandlerId* result);
QVX_API QVX_exception_ QVX_PDFDocAddStdSignatureHandlerFromBuffer(QVX_PDFDoc doc, const QVX_UChar* bytes,
                                                                  QVX_Size count, QVX_UString password,
                                                                  QVX_SignatureHandlerId* result);
QVX_API QVX_exception_ QVX_PDFDocRemoveSignatureHandler(QVX_PDFDoc doc, QVX_SignatureHandlerId id);
QVX_API QVX_exception_ QVX_PDFDocGetSignatureHandler(QVX_PDFDoc doc, QVX_SignatureHandlerId id,
                                                     QVX_SignatureHandler* result);
QVX_API QVX_exception_ QVX_PDFDocHasSignatures(QVX_PDFDoc doc, QVX_Bool* result);

/* ---- Test only ----
 * QVX_TestSign runs the signing road of the handler a document knows by
 * `id` as the library runs it while it signs: get-name, reset, append-data
 * for each of the `count` runs of bytes, create-signature. The name goes to
 * *name (UTF-8, valid until the next QVX_TestSign), the signature to
 * *signature and *signature_length (the handler's bytes, valid as the
 * handler says). An error of a callback is the call's error. */
QVX_API QVX_exception_ QVX_TestSign(QVX_SDFDoc doc, QVX_SignatureHandlerId id, const QVX_signaturedata* runs,
                                    int count, const char** name, const QVX_UChar** signature,
                                    QVX_Size* signature_length);

#ifdef __cplusplus
}
#endif

#endif
