/* Interactive forms: the fields of a document's form, the view changes a
 * value change leaves, FDF documents and their fields, XFDF, and the form
 * calls of PDF documents.
 *
 * The field tree
 *  - The tree is read from the catalog's /AcroForm /Fields down /Kids
 *    without recursion, each dictionary once: the first path that reaches a
 *    dictionary wins, and /Parent is not trusted for names. A kid that is a
 *    widget annotation (/Subtype /Widget) without /T and without /Kids is a
 *    widget of the field above it; every other kid is a field. A terminal
 *    field has no kids but widgets; a field dictionary that is itself a
 *    widget (/Subtype /Widget) is merged with its widget (IsAnnot).
 *  - Full names join the /T of the field and its ancestors with "." (a field
 *    without /T adds nothing). Clashing full names are read as they are:
 *    lookups by name find the first in tree order.
 *  - /FT /Ff /V /DV /MaxLen are inherited from the ancestors, /DA /Q /DR
 *    from the ancestors and then from /AcroForm. A field dictionary that is
 *    not in the tree (bound with QVX_FieldCreate) has the ancestors its
 *    /Parent chain gives (each once).
 *  - Types from /FT and /Ff: /Btn with the push-button bit 0 (button), with
 *    the radio bit 2 (radio), else 1 (check); /Tx 3, /Ch 4, /Sig 5; no /FT
 *    (or another name) 6.
 *  - Flags by index (Field::Flag), each the PDF bit of its name, read from
 *    the inherited /Ff, written on the field itself: 0 ReadOnly (1),
 *    1 Required (2), 2 NoExport (3), 3 Pushbutton (17), 4 Radio (16),
 *    5 NoToggleToOff (15, as stored), 6 RadiosInUnison (26), 7 Multiline
 *    (13), 8 Password (14), 9 FileSelect (21), 10 DoNotSpellCheck (23),
 *    11 DoNotScroll (24), 12 Comb (25), 13 RichText (26), 14 Combo (18),
 *    15 Edit (19), 16 Sort (20), 17 MultiSelect (22), 18 CommitOnSelChange
 *    (27). An index outside 0 to 18 is an error. An /Ff that is no
 *    non-negative whole number below 2^32 reads as 0.
 *
 * Fields (QVX_Field)
 *  - Two words: `field`, the field's view (one handle per field dictionary,
 *    interned, gone with the dictionary and its document), and `release`,
 *    the release word. Fields the core hands out have release 0; only the
 *    test interface makes one that holds a resource. Destroy releases a
 *    non-zero release word (an error when it was released already) and sets
 *    it to 0. Assign first releases a non-zero release word the target
 *    holds, then copies the view and gives the target a resource of its own
 *    for a non-zero source word, so no word is ever released twice.
 *  - The empty field (both words 0): IsValid false; every other call an
 *    error "the field is empty". A view whose dictionary or document is gone
 *    is an error; so is one of another kind.
 *  - Values: GetValue the inherited /V (null when absent); AsString: a text
 *    string's text, a name without "/", a number as PDF writes it, a
 *    boolean "true" or "false", an array its first element so read, "" for
 *    the rest; AsBool: true for a name other than Off, or the boolean true.
 *  - SetValue (an object of the field's document, its kind as the type
 *    wants), AsString and AsBool: text fields take a text string (the text
 *    at most /MaxLen characters when that is set), stored in the least
 *    encoding that holds it; check boxes and radios a state name of one of
 *    their widgets (/AP /N) or Off, or an export value of /Opt (the state of
 *    the widget of that index); true gives a check box its first widget's on
 *    state, false gives Off, true for a radio is an error; choices a text
 *    that is one of their options' (export) texts (any text for an editable
 *    combo box), or an array of them for a list that allows several, /I kept
 *    in step (removed for an edited text); a null object removes the value.
 *    Push buttons, signature fields (see UseSignatureHandler) and fields
 *    without a type take no value. A value that does not fit changes
 *    nothing. The value goes onto the field itself; check boxes and radios
 *    set each widget's /AS to the state where it has it, else Off. The view
 *    changes list every widget of the field, each drawn again at once
 *    (QVX_widgets.h: drawing); a widget the core cannot draw sets
 *    /AcroForm /NeedAppearances true so that viewers draw it.
 *  - GetTriggerAction: /AA /K, /F, /V or /C of the field for the events 13
 *    to 16 (another event is an error), null when absent.
 *  - RefreshAppearance draws the field's widgets again (QVX_widgets.h:
 *    drawing); EraseAppearance removes /AP from the field's widgets.
 *  - Flatten (and PageFlattenField, its page-first form) flattens the
 *    field's widgets that the page lists (none listed is an error): each
 *    is drawn first when it has no normal appearance, or when the form's
 *    /NeedAppearances is true, then its appearance is drawn into the page
 *    as QVX_annots.h's Flatten draws it (hidden ones undrawn; one showing
 *    nothing, such as an off state without an appearance, only taken off)
 *    and it is taken off the page and out of the field. A field left
 *    without widgets leaves the form, and so does each ancestor left
 *    without kids.
 *  - GetName, GetPartialName: the full name and /T. Rename takes the new
 *    full name: the field moves under the ancestors that name gives (made
 *    as non-terminal fields where missing) after taking onto itself every
 *    inheritable entry it read from its old ancestors; a name held by
 *    another field, an empty part, or an ancestor that is a terminal field
 *    is an error.
 *  - IsAnnot: the dictionary is a widget. GetJustification: the inherited
 *    /Q, 0 when absent or no 0, 1 or 2; SetJustification writes /Q (0 to 2,
 *    else an error). GetMaxLen: the inherited /MaxLen, -1 without one (or
 *    with one that is no non-negative whole number); SetMaxLen writes it, a
 *    negative one removes it.
 *  - GetOptCount: the size of the field's /Opt array (0 without one);
 *    GetOpt: an element's text, a pair's display text, "" for another kind,
 *    an error outside the count.
 *  - GetDefaultAppearance: the inherited /DA read into a new graphics
 *    state (its font from /DR), owned by the document and gone with it; a
 *    snapshot, never written back. Without a /DA string: the initial state.
 *  - GetUpdateRect: the union of the widgets' /Rect (each normalised; /Rect
 *    that are no arrays of four numbers are skipped), all zero without
 *    widgets. FindInheritedAttribute: the key on the field and its
 *    ancestors; a null key is an error. GetSDFObj: the field's dictionary.
 *  - UseSignatureHandler: for a signature field (else an error) and a
 *    handler the document knows (else an error): the field's /V becomes a
 *    new signature dictionary (/Type /Sig, /Filter the handler's name,
 *    /SubFilter adbe.pkcs7.detached) that the next save of the document
 *    signs through the handler; the dictionary is the result.
 *
 * View changes (QVX_ViewChangeCollection): the widgets a value change left
 * to be drawn again, owned by the caller. Create gives an empty one, Assign
 * copies the content of the second into the first, Destroy releases (the
 * null handle does nothing).
 *
 * FDF documents (QVX_FDFDoc): a handle of the core's one kind of document,
 * so it serves where an SDF document is expected.
 *  - Create: "%FDF-1.2" with the catalog << /FDF << /Fields [] >> >>. The
 *    openers read files through qpdf (an %FDF- header and no
 *    cross-reference section are normal there, not a repair); a memory
 *    buffer of `size` bytes is copied. CreateFromStream reads the filter to
 *    its end and keeps it with the document; when it fails the filter stays
 *    the caller's, at its old position when it can seek. CreateFromSDFDoc
 *    takes the document over (the SDF handle is released). ShallowCopy gives
 *    a second handle of the same document. Destroy releases a handle (the
 *    null handle does nothing).
 *  - Save writes "%FDF-1.2", a cross-reference table and no object streams.
 *    IsModified is false after opening and saving, true after any change.
 *  - GetRoot: the trailer's /Root; GetFDF: its /FDF dictionary (null when
 *    absent); GetPDFFileName: /FDF /F (a string, or /UF or /F of a file
 *    specification), "" without one; SetPDFFileName writes it as a string
 *    (the empty text removes it); GetID and SetID: /FDF /ID (SetID takes an
 *    array of the document, a null object removes it).
 *  - Fields: the tree under /FDF /Fields (every kid a field). Iterators walk
 *    the terminal fields in tree order, from a snapshot; the named form
 *    starts at the field of that name (a non-terminal one: the first
 *    terminal field at or after it), at the end for a name that names no
 *    field. GetField of such a name gives the empty FDF field. FieldCreate
 *    makes the field (and the non-terminal ancestors its dotted name needs)
 *    with the value given: an object (copied into the FDF document; null:
 *    none) or a text, a name for check boxes and radios, a text string for
 *    the rest; a name held already is an error.
 *  - XFDF: CreateFromXFDF takes text that starts with "<" (after an
 *    optional byte-order mark and white space) as XFDF data, anything else
 *    as the path of an XFDF file. Read with expat; a DOCTYPE is refused
 *    (and with it every entity declaration); an element or character
 *    outside what XFDF holds is ignored. Nested <field name> elements make
 *    the fields, <value> elements their values (text strings; several make
 *    an array), <f href> /F, <ids original modified> /ID (hex). SaveAsXFDF
 *    writes the same, names without "/" and numbers as PDF writes them; a
 *    value holding a character XML 1.0 cannot carry is an error naming the
 *    field.
 *  - Annotations in XFDF: the elements of <annots> named by a subtype in
 *    lower case (<text>, <square>, <freetext>, ...; widgets and unknown
 *    names are skipped) become annotations of /FDF /Annots: page /Page,
 *    rect /Rect ("x1,y1,x2,y2"), name /NM, title /T, subject /Subj, date
 *    /M, color /C ("#RRGGBB"), flags /F (names separated by commas:
 *    invisible, hidden, print, nozoom, norotate, noview, readonly, locked,
 *    togglenoview, lockedcontents), start and end /L, head and tail /LE,
 *    coords /QuadPoints, vertices (attribute or element) /Vertices,
 *    <inklist><gesture> /InkList, defaultappearance (attribute or element)
 *    /DA, justification (left, centered, right) /Q, open /Open, the
 *    <contents> element /Contents; other attributes and elements are
 *    dropped. SaveAsXFDF writes them back the same way, after <fields>.
 *  - MergeAnnots reads its command (data or a path, as CreateFromXFDF) as
 *    XFDF and adds its annotations to /FDF /Annots; one with the /NM of an
 *    annotation there replaces it when the permitted user wrote that one
 *    (/T), or the permitted user is empty; otherwise the old one stays.
 *
 * FDF fields (QVX_FDFField): `field` the view of the field's dictionary
 * (as for QVX_Field), `parent` the view of the dictionary given as its
 * parent, or 0. Create binds the first object (a dictionary of an FDF or
 * other document) and, for a field the tree does not reach, takes the
 * second (a dictionary, or null) as its parent for its full name; two null
 * objects give the empty FDF field, whose GetValue, GetSDFObj and
 * FindAttribute give null, names "", and SetValue an error. Names, values
 * and FindAttribute (the field's own key; a null key is an error) read the
 * dictionary; SetValue stores a copy of the object (of the same document,
 * else an error; a null object removes /V).
 *
 * The form calls of PDF documents
 *  - GetFieldIteratorBegin, GetFieldIterator(name), GetField(name): as for
 *    FDF documents, over terminal fields; an unknown name gives the empty
 *    field.
 *  - FieldCreate (value and default value objects of the document, or
 *    null) and FieldCreateFromStrings (texts, an empty one no value for
 *    check boxes and radios): a new indirect field dictionary with /T, /FT
 *    (none for type 6) and the flags of its type (push button, radio), and
 *    /V and /DV checked as SetValue checks them; a type outside 0 to 6 is
 *    an error. A new top-level field, or the first new ancestor, goes at the
 *    end of /Fields, a new kid at the end of its parent's /Kids (with
 *    /Parent). A missing /AcroForm is made with /DA "/Helv 0 Tf 0 g" and
 *    Helvetica (/Helv) and ZapfDingbats (/ZaDb) in /DR.
 *  - RefreshFieldAppearances draws every widget of every terminal field
 *    (QVX_widgets.h: drawing) and removes /NeedAppearances;
 *    FlattenAnnotations(forms_only) flattens every widget of a field (and,
 *    unless forms_only, every other annotation but lone popups first, then
 *    the popups left) on every page, as Flatten does; an annotation with no
 *    normal appearance whose kind the core cannot draw refuses the whole
 *    call before anything changes. A form's /NeedAppearances is removed.
 *  - FDFExtract: flag 0 takes every terminal field with a value and without
 *    NoExport into /FDF /Fields in its hierarchy (partial names, values
 *    copied), /F the document's file name, /ID a copy of its trailer's
 *    /ID; the page-set form only the fields with a widget on one of the
 *    set's pages (a widget's page: the page whose /Annots lists it, else its
 *    /P). Flag 1 takes the annotations alone (no /Fields), 2 the fields and
 *    the annotations, 5 the annotations but links: every annotation but
 *    widgets and popups, copied without the entries that name objects of
 *    their document (/P /Popup /Parent /IRT /StructParent /OC), with /Page
 *    the index of the page listing it (from 0), into /FDF /Annots; a page
 *    set narrows both. 3, 4 and the rest are errors. FDFExtractAnnots takes
 *    the listed annotations of the document alone (each with the page
 *    listing it, else its /P; one on no page left out); a negative count,
 *    or a null list with a positive one, is an error.
 *  - FDFMerge: for each terminal FDF field, every terminal field of that
 *    full name (unknown names are ignored) takes its value (converted to the
 *    field's type as SetValueAsString converts text: strings and names
 *    alike, arrays for several choices), /Ff /SetFf /ClrFf (the field's
 *    flags) and /F /SetF /ClrF (its widgets' flags). Every value is checked
 *    first: when one does not fit, nothing changes. Then the annotations of
 *    /FDF /Annots are copied onto the pages their /Page names (one outside
 *    the document, or no annotation, is skipped), /P their page; one whose
 *    /NM an annotation of that page has replaces it in /Annots.
 *
 * Actions (QVX_navigation.h's Execute): ResetForm sets the fields its
 * /Fields names (full names, or field dictionaries; all fields without
 * /Fields; all the others when its exclude flag, bit 1 of /Flags, is set)
 * back to /DV, removing /V where there is no /DV; a hide action hides (or
 * shows) the widgets of the fields its /T names.
 */
#ifndef QVX_FORMS_H
#define QVX_FORMS_H

#ifdef __cplusplus
extern "C" {
#endif

struct QVX_fdfdoc_;
typedef struct QVX_fdfdoc_* QVX_FDFDoc;
struct QVX_viewchangecollection_;
typedef struct QVX_viewchangecollection_* QVX_ViewChangeCollection;

typedef struct QVX_Field {
  void* field;
  void* release;
} QVX_Field;

typedef struct QVX_FDFField {
  void* field;
  void* parent;
} QVX_FDFField;

/* ---- Fields ---- */
QVX_API QVX_exception_ QVX_FieldCreate(QVX_Obj field_dict, QVX_Field* result);
QVX_API QVX_exception_ QVX_FieldAssign(QVX_Field* left, const QVX_Field* right);
QVX_API QVX_exception_ QVX_FieldDestroy(QVX_Field* field);
QVX_API QVX_exception_ QVX_FieldIsValid(const QVX_Field* field, QVX_Bool* result);
QVX_API QVX_exception_ QVX_FieldGetType(const QVX_Field* field, int* result);
QVX_API QVX_exception_ QVX_FieldGetValue(const QVX_Field* field, QVX_Obj* result);
QVX_API QVX_exception_ QVX_FieldGetValueAsString(const QVX_Field* field, QVX_UString* result);
QVX_API QVX_exception_ QVX_FieldGetValueAsBool(const QVX_Field* field, QVX_Bool* result);
QVX_API QVX_exception_ QVX_FieldSetValue(const QVX_Field* field, QVX_Obj value, QVX_ViewChangeCollection* result);
QVX_API QVX_exception_ QVX_FieldSetValueAsString(const QVX_Field* field, QVX_UString value,
                                                 QVX_ViewChangeCollection* result);
QVX_API QVX_exception_ QVX_FieldSetValueAsBool(const QVX_Field* field, QVX_Bool value,
                                               QVX_ViewChangeCollection* result);
QVX_API QVX_exception_ QVX_FieldGetTriggerAction(const QVX_Field* field, int event, QVX_Obj* result);
QVX_API QVX_exception_ QVX_FieldRefreshAppearance(const QVX_Field* field);
QVX_API QVX_exception_ QVX_FieldEraseAppearance(const QVX_Field* field);
QVX_API QVX_exception_ QVX_FieldGetDefaultValue(const QVX_Field* field, QVX_Obj* result);
QVX_API QVX_exception_ QVX_FieldGetDefaultValueAsString(const QVX_Field* field, QVX_UString* result);
QVX_API QVX_exception_ QVX_FieldGetName(const QVX_Field* field, QVX_UString* result);
QVX_API QVX_exception_ QVX_FieldGetPartialName(const QVX_Field* field, QVX_UString* result);
QVX_API QVX_exception_ QVX_FieldRename(const QVX_Field* field, QVX_UString new_name);
QVX_API QVX_exception_ QVX_FieldIsAnnot(const QVX_Field* field, QVX_Bool* result);
QVX_API QVX_exception_ QVX_FieldGetFlag(const QVX_Field* field, int flag, QVX_Bool* result);
QVX_API QVX_exception_ QVX_FieldSetFlag(const QVX_Field* field, int flag, QVX_Bool value);
QVX_API QVX_exception_ QVX_FieldGetJustification(const QVX_Field* field, int* result);
QVX_API QVX_exception_ QVX_FieldSetJustification(const QVX_Field* field, int justification);
QVX_API QVX_exception_ QVX_FieldSetMaxLen(const QVX_Field* field, int max_len);
QVX_API QVX_exception_ QVX_FieldGetMaxLen(const QVX_Field* field, int* result);
QVX_API QVX_exception_ QVX_FieldGetOptCount(const QVX_Field* field, int* result);
QVX_API QVX_exception_ QVX_FieldGetOpt(const QVX_Field* field, int index, QVX_UString* result);
QVX_API QVX_exception_ QVX_FieldGetDefaultAppearance(const QVX_Field* field, QVX_GState* result);
QVX_API QVX_exception_ QVX_FieldFlatten(const QVX_Field* field, QVX_Page page);
QVX_API QVX_exception_ QVX_PageFlattenField(QVX_Page page, const QVX_Field* field);
QVX_API QVX_exception_ QVX_FieldGetUpdateRect(const QVX_Field* field, QVX_rect* result);
QVX_API QVX_exception_ QVX_FieldFindInheritedAttribute(const QVX_Field* field, const char* attrib, QVX_Obj* result);
QVX_API QVX_exception_ QVX_FieldGetSDFObj(const QVX_Field* field, QVX_Obj* result);
QVX_API QVX_exception_ QVX_FieldUseSignatureHandler(const QVX_Field* field, QVX_SignatureHandlerId id,
                                                    QVX_Obj* result);

/* ---- View changes ---- */
QVX_API QVX_exception_ QVX_ViewChangeCollectionCreate(QVX_ViewChangeCollection* result);
QVX_API QVX_exception_ QVX_ViewChangeCollectionAssign(QVX_ViewChangeCollection left, QVX_ViewChangeCollection right);
QVX_API QVX_exception_ QVX_ViewChangeCollectionDestroy(QVX_ViewChangeCollection collection);

/* ---- FDF fields ---- */
QVX_API QVX_exception_ QVX_FDFFieldCreate(QVX_Obj field_dict, QVX_Obj parent, QVX_FDFField* result);
QVX_API QVX_exception_ QVX_FDFFieldAssign(QVX_FDFField* left, const QVX_FDFField* right);
QVX_API QVX_exception_ QVX_FDFFieldGetValue(const QVX_FDFField* field, QVX_Obj* result);
QVX_API QVX_exception_ QVX_FDFFieldSetValue(const QVX_FDFField* field, QVX_Obj value);
QVX_API QVX_exception_ QVX_FDFFieldGetName(const QVX_FDFField* field, QVX_UString* result);
QVX_API QVX_exception_ QVX_FDFFieldGetPartialName(const QVX_FDFField* field, QVX_UString* result);
QVX_API QVX_exception_ QVX_FDFFieldGetSDFObj(const QVX_FDFField* field, QVX_Obj* result);
QVX_API QVX_exception_ QVX_FDFFieldFindAttribute(const QVX_FDFField* field, const char* attrib, QVX_Obj* result);

/* ---- FDF documents ---- */
QVX_API QVX_exception_ QVX_FDFDocCreate(QVX_FDFDoc* result);
QVX_API QVX_exception_ QVX_FDFDocCreateFromSDFDoc(QVX_SDFDoc sdfdoc, QVX_FDFDoc* result);
QVX_API QVX_exception_ QVX_FDFDocCreateFromUFilePath(QVX_UString path, QVX_FDFDoc* result);
QVX_API QVX_exception_ QVX_FDFDocCreateFromFilePath(const char* path, QVX_FDFDoc* result);
QVX_API QVX_exception_ QVX_FDFDocCreateFromStream(QVX_Filter stream, QVX_FDFDoc* result);
QVX_API QVX_exception_ QVX_FDFDocCreateFromMemoryBuffer(const char* buffer, QVX_Size size, QVX_FDFDoc* result);
QVX_API QVX_exception_ QVX_FDFDocCreateShallowCopy(QVX_FDFDoc source, QVX_FDFDoc* result);
QVX_API QVX_exception_ QVX_FDFDocDestroy(QVX_FDFDoc doc);
QVX_API QVX_exception_ QVX_FDFDocIsModified(QVX_FDFDoc doc, QVX_Bool* result);
QVX_API QVX_exception_ QVX_FDFDocSave(QVX_FDFDoc doc, QVX_UString path);
QVX_API QVX_exception_ QVX_FDFDocSaveMemoryBuffer(QVX_FDFDoc doc, const char** buffer, QVX_Size* size);
QVX_API QVX_exception_ QVX_FDFDocGetTrailer(QVX_FDFDoc doc, QVX_Obj* result);
QVX_API QVX_exception_ QVX_FDFDocGetRoot(QVX_FDFDoc doc, QVX_Obj* result);
QVX_API QVX_exception_ QVX_FDFDocGetFDF(QVX_FDFDoc doc, QVX_Obj* result);
QVX_API QVX_exception_ QVX_FDFDocGetPDFFileName(QVX_FDFDoc doc, QVX_UString* result);
QVX_API QVX_exception_ QVX_FDFDocSetPDFFileName(QVX_FDFDoc doc, QVX_UString filepath);
QVX_API QVX_exception_ QVX_FDFDocGetID(QVX_FDFDoc doc, QVX_Obj* result);
QVX_API QVX_exception_ QVX_FDFDocSetID(QVX_FDFDoc doc, QVX_Obj id);
QVX_API QVX_exception_ QVX_FDFDocGetFieldIteratorBegin(QVX_FDFDoc doc, QVX_Iterator* result);
QVX_API QVX_exception_ QVX_FDFDocGetFieldIterator(QVX_FDFDoc doc, QVX_UString field_name, QVX_Iterator* result);
QVX_API QVX_exception_ QVX_FDFDocGetField(QVX_FDFDoc doc, QVX_UString field_name, QVX_FDFField* result);
QVX_API QVX_exception_ QVX_FDFDocFieldCreate(QVX_FDFDoc doc, QVX_UString field_name, int type, QVX_Obj field_value,
                                             QVX_FDFField* result);
QVX_API QVX_exception_ QVX_FDFDocFieldCreateFromString(QVX_FDFDoc doc, QVX_UString field_name, int type,
                                                       QVX_UString field_value, QVX_FDFField* result);
QVX_API QVX_exception_ QVX_FDFDocCreateFromXFDF(QVX_UString file_name_or_xfdf, QVX_FDFDoc* result);
QVX_API QVX_exception_ QVX_FDFDocSaveAsXFDF(QVX_FDFDoc doc, QVX_UString path);
QVX_API QVX_exception_ QVX_FDFDocSaveAsXFDFAsString(QVX_FDFDoc doc, QVX_UString* result);
QVX_API QVX_exception_ QVX_FDFDocMergeAnnots(QVX_FDFDoc doc, QVX_UString command_file, QVX_UString permitted_user);

/* ---- The form calls of PDF documents ---- */
QVX_API QVX_exception_ QVX_PDFDocGetFieldIteratorBegin(QVX_PDFDoc doc, QVX_Iterator* result);
QVX_API QVX_exception_ QVX_PDFDocGetFieldIterator(QVX_PDFDoc doc, QVX_UString field_name, QVX_Iterator* result);
QVX_API QVX_exception_ QVX_PDFDocGetField(QVX_PDFDoc doc, QVX_UString field_name, QVX_Field* result);
QVX_API QVX_exception_ QVX_PDFDocFieldCreate(QVX_PDFDoc doc, QVX_UString field_name, int type, QVX_Obj field_value,
                                             QVX_Obj def_field_value, QVX_Field* result);
QVX_API QVX_exception_ QVX_PDFDocFieldCreateFromStrings(QVX_PDFDoc doc, QVX_UString field_name, int type,
                                                        QVX_UString field_value, QVX_UString def_field_value,
                                                        QVX_Field* result);
QVX_API QVX_exception_ QVX_PDFDocRefreshFieldAppearances(QVX_PDFDoc doc);
QVX_API QVX_exception_ QVX_PDFDocFlattenAnnotations(QVX_PDFDoc doc, QVX_Bool forms_only);
QVX_API QVX_exception_ QVX_PDFDocFDFExtract(QVX_PDFDoc doc, int flag, QVX_FDFDoc* result);
QVX_API QVX_exception_ QVX_PDFDocFDFExtractPageSet(QVX_PDFDoc doc, QVX_PageSet pages_to_extract, int flag,
                                                   QVX_FDFDoc* result);
QVX_API QVX_exception_ QVX_PDFDocFDFExtractAnnots(QVX_PDFDoc doc, const QVX_Annot* annots, int count,
                                                  QVX_FDFDoc* result);
QVX_API QVX_exception_ QVX_PDFDocFDFMerge(QVX_PDFDoc doc, QVX_FDFDoc fdf_doc);

/* ---- Test interface (never called by the module) ----
 * QVX_TestFieldHoldingResource: a field of the dictionary whose release word
 * holds a resource (handle kind "FieldResource"), for tests of its release.
 * QVX_TestViewChangeCount, QVX_TestViewChangeWidget: what a collection
 * lists (the widget dictionaries, in order); an index outside is an error. */
QVX_API QVX_exception_ QVX_TestFieldHoldingResource(QVX_Obj field_dict, QVX_Field* result);
QVX_API QVX_exception_ QVX_TestViewChangeCount(QVX_ViewChangeCollection collection, int* result);
QVX_API QVX_exception_ QVX_TestViewChangeWidget(QVX_ViewChangeCollection collection, int index, QVX_Obj* result);

#ifdef __cplusplus
}
#endif

#endif /* QVX_FORMS_H */
