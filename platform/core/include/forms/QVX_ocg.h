/* Part of the core's flat interface; included by QVX.h, not on its own.
 *
 * Optional content: the configurations of a document, its groups, the
 * membership dictionaries that tie content to groups, and visibility
 * contexts that hold the current state of every group.
 *
 * Where it lives. The catalog's /OCProperties dictionary holds /OCGs (the
 * array of the document's groups), /D (the default configuration) and
 * /Configs (an array of alternate configurations). A configuration is a
 * dictionary with /Name, /Creator, /BaseState (/ON, /OFF or /Unchanged),
 * /ON and /OFF (arrays of groups), /Intent (a name or an array of names),
 * /Order (the nesting a viewer lists the groups in), /RBGroups (arrays of
 * groups of which at most one is on) and /Locked (groups a viewer does not
 * let its user change). A group is a dictionary with /Type /OCG, /Name,
 * /Intent and /Usage; a membership dictionary one with /Type /OCMD, /OCGs
 * (a group or an array of groups), /P (the visibility policy) and /VE (a
 * visibility expression).
 *
 * Views. Configuration, group and membership-dictionary handles are views
 * of their dictionary, interned per dictionary (asking twice gives equal
 * handles) and gone with it: once the dictionary is freed or its document
 * destroyed, every use is an error. Copy of a live view gives the same
 * handle; the null handle copies to itself, IsValid answers false for it,
 * and every other call refuses it. CreateFromObj of the null object gives
 * the null handle; of a dictionary its view (also when it is no group or
 * membership dictionary: IsValid tells); of anything else an error. Texts a
 * call hands out as a const char* live with the view until its next such
 * call.
 *
 * Configurations
 *  - OCGConfigCreate(doc, default): a new indirect configuration dictionary;
 *    with default set it becomes /D, the configuration /D held before going
 *    first into /Configs; otherwise it is appended to /Configs (and it is
 *    /D when the document has none). /OCProperties (with an empty /OCGs) is
 *    made when the document has none.
 *  - GetName and GetCreator give new strings the caller releases (the empty
 *    text when absent); the setters store text strings.
 *  - GetInitBaseState: the name of /BaseState (its bytes, zero-terminated),
 *    "ON" when it is absent, null when it is there and no name.
 *    SetInitBaseState takes "ON", "OFF" or "Unchanged"; any other text (or
 *    null) is an error.
 *  - The object getters (GetOrder, GetInitOnStates, GetInitOffStates,
 *    GetIntent, GetLockedOCGs) give the entry's value (references followed)
 *    or the null handle when absent. The setters take an array, for
 *    SetIntent also a name, or the null object (the null handle or a null
 *    object), which removes the entry; an indirect value is stored as a
 *    reference to it, a direct one as a copy (of another document: refused
 *    when it holds references); any other kind is an error.
 *
 * Groups
 *  - OCGCreate(doc, name): a new indirect group (/Type /OCG, /Name) appended
 *    to /OCGs (made, with /OCProperties and an empty /D, when missing) and to
 *    the /Order of /D when /D has one; it starts on in every configuration
 *    whose base state is on.
 *  - IsValid: the view's dictionary is live and its /Type is /OCG.
 *  - GetName: a new string (the empty text when absent); SetName stores a
 *    text string. GetIntent: /Intent, or the null handle. SetIntent as a
 *    configuration's. HasUsage: /Usage is a dictionary. GetUsage(key): the
 *    value under key in /Usage, or the null handle (a null key is an error).
 *  - GetInitialState(config): the state the configuration gives the group:
 *    its base state (/Unchanged: as /D gives it), then /ON, then /OFF, the
 *    last one listing the group deciding. SetInitialState takes the group out
 *    of both lists and puts it in /ON or /OFF (made when missing).
 *    IsLocked: the group is in /Locked; SetLocked puts it in or takes it out.
 *    A group listed by these calls must be an indirect object of the
 *    configuration's document.
 *  - GetCurrentState(context) and SetCurrentState(context, state) are the
 *    context's GetState and SetState.
 *
 * Contexts
 *  - A context is the core's own object behind a checked handle: it belongs
 *    to whoever created it (CreateFromConfig, Copy) and lives until Destroy.
 *    Destroy(null) succeeds; a released or foreign handle is an error on
 *    every call. Copy makes an independent context with the same states.
 *  - CreateFromConfig(config) starts every group at the configuration's
 *    initial state (as GetInitialState gives it); a group the configuration
 *    does not list starts at its base state. The configuration's /RBGroups
 *    are taken as they are then.
 *  - GetState(group) and SetState(group, state): the group's current state;
 *    the group must be of the context's document. SetState(group, true)
 *    turns off the other groups of every /RBGroups array holding the group.
 *    /Locked binds no caller: a locked group changes like any other.
 *  - ResetStates(state) sets every group, listed or not, to state.
 *  - SetOCDrawMode stores the mode as given and GetOCMode gives it back
 *    (0 at start): 0 draws the optional content visible in the context, 1
 *    all of it, 2 none of it; any other value acts as 0. SetNonOCDrawing
 *    stores whether content outside optional content is drawn (true at
 *    start), GetNonOCDrawing gives it back.
 *
 * Membership dictionaries
 *  - OCMDCreate(doc, groups, policy): a new indirect /Type /OCMD dictionary
 *    whose /OCGs is groups (a group's dictionary or an array; stored as
 *    configuration setters store) and whose /P is the policy: 0 AllOn,
 *    1 AnyOn, 2 AnyOff, 3 AllOff; any other policy is an error.
 *  - IsValid: a live dictionary with /Type /OCMD. GetOCGs: /OCGs, or the
 *    null handle. GetVisibilityExpression: /VE, or the null handle.
 *  - GetVisibilityPolicy: /P as a number (AnyOn when absent or unknown);
 *    SetVisibilityPolicy takes 0 to 3 (any other is an error).
 *  - IsCurrentlyVisible(context): the visibility of the dictionary in the
 *    context, by these rules:
 *      draw mode 1: visible; draw mode 2: not visible; otherwise
 *      a well-formed /VE decides: [/And e...] and [/Or e...] of one or more
 *      operands, [/Not e] of exactly one, each operand a group or such an
 *      array, at most 50 arrays deep, no array inside itself; a /VE that
 *      is malformed, deeper or looping is ignored;
 *      else /OCGs with /P: groups only (anything else in /OCGs, such as a
 *      deleted group, is skipped); no group at all: visible; AllOn: all on;
 *      AnyOn: one on; AnyOff: one off; AllOff: all off.
 *    A group's own visibility is its state.
 */
#ifndef QVX_OCG_H
#define QVX_OCG_H

#ifdef __cplusplus
extern "C" {
#endif

struct QVX_ocg;
typedef struct QVX_ocg* QVX_OCG;
struct QVX_ocgcontext;
typedef struct QVX_ocgcontext* QVX_OCGContext;
struct QVX_ocmd;
typedef struct QVX_ocmd* QVX_OCMD;

/* ---- Configurations (Copy and GetSDFObj are in QVX_docfeatures.h) ---- */
QVX_API QVX_exception_ QVX_OCGConfigCreateFromObj(QVX_Obj dict, QVX_OCGConfig* result);
QVX_API QVX_exception_ QVX_OCGConfigCreate(QVX_PDFDoc doc, QVX_Bool default_config, QVX_OCGConfig* result);
QVX_API QVX_exception_ QVX_OCGConfigGetOrder(QVX_OCGConfig config, QVX_Obj* result);
QVX_API QVX_exception_ QVX_OCGConfigSetOrder(QVX_OCGConfig config, QVX_Obj order);
QVX_API QVX_exception_ QVX_OCGConfigGetName(QVX_OCGConfig config, QVX_UString* result);
QVX_API QVX_exception_ QVX_OCGConfigSetName(QVX_OCGConfig config, QVX_UString name);
QVX_API QVX_exception_ QVX_OCGConfigGetCreator(QVX_OCGConfig config, QVX_UString* result);
QVX_API QVX_exception_ QVX_OCGConfigSetCreator(QVX_OCGConfig config, QVX_UString creator);
QVX_API QVX_exception_ QVX_OCGConfigGetInitBaseState(QVX_OCGConfig config, const char** result);
QVX_API QVX_exception_ QVX_OCGConfigSetInitBaseState(QVX_OCGConfig config, const char* state);
QVX_API QVX_exception_ QVX_OCGConfigGetInitOnStates(QVX_OCGConfig config, QVX_Obj* result);
QVX_API QVX_exception_ QVX_OCGConfigSetInitOnStates(QVX_OCGConfig config, QVX_Obj on);
QVX_API QVX_exception_ QVX_OCGConfigGetInitOffStates(QVX_OCGConfig config, QVX_Obj* result);
QVX_API QVX_exception_ QVX_OCGConfigSetInitOffStates(QVX_OCGConfig config, QVX_Obj off);
QVX_API QVX_exception_ QVX_OCGConfigGetIntent(QVX_OCGConfig config, QVX_Obj* result);
QVX_API QVX_exception_ QVX_OCGConfigSetIntent(QVX_OCGConfig config, QVX_Obj intent);
QVX_API QVX_exception_ QVX_OCGConfigGetLockedOCGs(QVX_OCGConfig config, QVX_Obj* result);
QVX_API QVX_exception_ QVX_OCGConfigSetLockedOCGs(QVX_OCGConfig config, QVX_Obj locked);

/* ---- Groups ---- */
QVX_API QVX_exception_ QVX_OCGCreateFromObj(QVX_Obj dict, QVX_OCG* result);
QVX_API QVX_exception_ QVX_OCGCopy(QVX_OCG group, QVX_OCG* result);
QVX_API QVX_exception_ QVX_OCGCreate(QVX_PDFDoc doc, QVX_UString name, QVX_OCG* result);
QVX_API QVX_exception_ QVX_OCGIsValid(QVX_OCG group, QVX_Bool* result);
QVX_API QVX_exception_ QVX_OCGGetSDFObj(QVX_OCG group, QVX_Obj* result);
QVX_API QVX_exception_ QVX_OCGGetName(QVX_OCG group, QVX_UString* result);
QVX_API QVX_exception_ QVX_OCGSetName(QVX_OCG group, QVX_UString name);
QVX_API QVX_exception_ QVX_OCGGetIntent(QVX_OCG group, QVX_Obj* result);
QVX_API QVX_exception_ QVX_OCGSetIntent(QVX_OCG group, QVX_Obj intent);
QVX_API QVX_exception_ QVX_OCGHasUsage(QVX_OCG group, QVX_Bool* result);
QVX_API QVX_exception_ QVX_OCGGetUsage(QVX_OCG group, const char* key, QVX_Obj* result);
QVX_API QVX_exception_ QVX_OCGGetCurrentState(QVX_OCG group, QVX_OCGContext context, QVX_Bool* result);
QVX_API QVX_exception_ QVX_OCGSetCurrentState(QVX_OCG group, QVX_OCGContext context, QVX_Bool state);
QVX_API QVX_exception_ QVX_OCGGetInitialState(QVX_OCG group, QVX_OCGConfig config, QVX_Bool* result);
QVX_API QVX_exception_ QVX_OCGSetInitialState(QVX_OCG group, QVX_OCGConfig config, QVX_Bool state);
QVX_API QVX_exception_ QVX_OCGIsLocked(QVX_OCG group, QVX_OCGConfig config, QVX_Bool* result);
QVX_API QVX_exception_ QVX_OCGSetLocked(QVX_OCG group, QVX_OCGConfig config, QVX_Bool locked);

/* ---- Contexts ---- */
QVX_API QVX_exception_ QVX_OCGContextCreateFromConfig(QVX_OCGConfig config, QVX_OCGContext* result);
QVX_API QVX_exception_ QVX_OCGContextCopy(QVX_OCGContext context, QVX_OCGContext* result);
QVX_API QVX_exception_ QVX_OCGContextDestroy(QVX_OCGContext context);
QVX_API QVX_exception_ QVX_OCGContextGetState(QVX_OCGContext context, QVX_OCG group, QVX_Bool* result);
QVX_API QVX_exception_ QVX_OCGContextSetState(QVX_OCGContext context, QVX_OCG group, QVX_Bool state);
QVX_API QVX_exception_ QVX_OCGContextResetStates(QVX_OCGContext context, QVX_Bool state);
QVX_API QVX_exception_ QVX_OCGContextSetNonOCDrawing(QVX_OCGContext context, QVX_Bool draw);
QVX_API QVX_exception_ QVX_OCGContextGetNonOCDrawing(QVX_OCGContext context, QVX_Bool* result);
QVX_API QVX_exception_ QVX_OCGContextSetOCDrawMode(QVX_OCGContext context, int mode);
QVX_API QVX_exception_ QVX_OCGContextGetOCMode(QVX_OCGContext context, int* result);

/* ---- Membership dictionaries ---- */
QVX_API QVX_exception_ QVX_OCMDCreateFromObj(QVX_Obj dict, QVX_OCMD* result);
QVX_API QVX_exception_ QVX_OCMDCopy(QVX_OCMD ocmd, QVX_OCMD* result);
QVX_API QVX_exception_ QVX_OCMDCreate(QVX_PDFDoc doc, QVX_Obj groups, int policy, QVX_OCMD* result);
QVX_API QVX_exception_ QVX_OCMDIsValid(QVX_OCMD ocmd, QVX_Bool* result);
QVX_API QVX_exception_ QVX_OCMDGetSDFObj(QVX_OCMD ocmd, QVX_Obj* result);
QVX_API QVX_exception_ QVX_OCMDGetOCGs(QVX_OCMD ocmd, QVX_Obj* result);
QVX_API QVX_exception_ QVX_OCMDGetVisibilityExpression(QVX_OCMD ocmd, QVX_Obj* result);
QVX_API QVX_exception_ QVX_OCMDGetVisibilityPolicy(QVX_OCMD ocmd, int* result);
QVX_API QVX_exception_ QVX_OCMDSetVisibilityPolicy(QVX_OCMD ocmd, int policy);
QVX_API QVX_exception_ QVX_OCMDIsCurrentlyVisible(QVX_OCMD ocmd, QVX_OCGContext context, QVX_Bool* result);

#ifdef __cplusplus
}
#endif

#endif
