/* Part of the core's flat interface; included by QVX.h, not on its own.
 *
 * PDF/A: a run checks one document against a PDF/A level and, when asked,
 * converts it first. The run is the core's own object behind a checked
 * handle; its creator releases it with Destroy (Destroy(null) succeeds; a
 * released or foreign handle is an error on every call, also a second
 * Destroy).
 *
 * Inputs, all given to the creating call (which does the whole run):
 *  - convert: convert before listing what remains;
 *  - the document: a file path (read once, never written) or size bytes;
 *  - password: opens an encrypted document (null: the empty password);
 *  - conformance: 1 1A, 2 1B, 3 2A, 4 2B, 5 2U, 6 3A, 7 3B, 8 3U; any other
 *    level (0 included) is an error;
 *  - excluded, count: codes the run neither lists nor stops at (count 0:
 *    none; excluded may then be null); a negative count is an error;
 *  - max_ref_objs: at most this many objects are recorded per code (0
 *    records none); below 0 is an error;
 *  - first_stop: keep only the first finding.
 * A document that cannot be read (truncated, garbage, wrong password) is an
 * error of the creating call.
 *
 * Findings. Codes are numbers of clauses written one after the other (the
 * code 7831 is clause 7.8.31; the first number is the topic: 1 the file,
 * 2 graphics, 3 fonts, 4 transparency, 5 annotations, 6 actions,
 * 7 metadata, 8 logical structure, 9 forms). This core checks these, and
 * lists each that it finds once, in this order (GetError indexes from 0):
 *   131   the trailer has no /ID;
 *   132   the trailer has /Encrypt;
 *   1101  a stream or an inline image is LZW-encoded;
 *   1111  a file is embedded (levels 1A, 1B);
 *   1121  a value is beyond PDF 1.4's limits (levels 1A, 1B): an integer
 *         beyond 2^31-1, a real beyond 32767, a string over 65535 bytes, a
 *         name over 127 bytes, an array over 8191 items, a dictionary over
 *         4095 entries, more than 8388607 indirect objects;
 *   1122  content nests graphics states (q) more than 28 deep;
 *   1131  the document has optional content (levels 1A, 1B);
 *   221   content paints in a device colour space, and there is no
 *         /OutputIntents entry of /S /GTS_PDFA1 with a /DestOutputProfile
 *         stream; or the output intents' profiles are not all one object
 *         (each other one recorded); or the first PDF/A output intent's
 *         profile (recorded) is not valid: lcms2 does not read it (or make
 *         a transform of its data to CIE Lab), it is of a version beyond
 *         the level's (2 for part 1, 4 for parts 2 and 3), its class is
 *         neither an output device's ('prtr') nor a monitor's ('mntr'),
 *         its data are not gray, RGB or CMYK, or its stream's /N is not
 *         its number of components;
 *   232   an ICCBased colour space anywhere in the file (its profile
 *         stream recorded) whose profile lcms2 does not read, of a version
 *         beyond the level's, of data neither gray, RGB, CMYK nor Lab, or
 *         whose /N is absent or not the profile's number of components;
 *   233   content paints in DeviceRGB and the (first) output intent's
 *         profile is not RGB, or in DeviceCMYK and it is not CMYK (by the
 *         data colour space lcms2 reads; DeviceGray goes with any
 *         profile);
 *   241   an image (an image XObject, or an inline image in content) has
 *         /Interpolate true;
 *   2101  content holds an operator PDF does not define (also between BX
 *         and EX);
 *   341   a font other than Type 3 has no font file (/FontFile, /FontFile2,
 *         /FontFile3 of its descriptor, a Type 0 font's of its descendant),
 *         or one FreeType does not read as a font program;
 * The embedded programs are read by FreeType, and held against the codes
 * page content shows in each font (in any rendering mode):
 *   351   a code shown has no glyph in the program (.notdef);
 *   352   a Type 1 font subset (a /BaseFont tagged "ABCDEF+") has no
 *         /CharSet, or its /CharSet names a glyph the program does not
 *         hold, or does not name the glyph of a code shown;
 *   353   a CID font subset (the Type 0 font's or its descendant's
 *         /BaseFont tagged) has no /CIDSet stream, or it marks a CID the
 *         program has no glyph for, or does not mark the CID of a code
 *         shown;
 *   361   the width the dictionary gives a code shown (/Widths, /W, /DW,
 *         /MissingWidth) differs by more than 1/1000 em from the advance
 *         of its glyph in the program (fonts written horizontally);
 *   371   a non-symbolic TrueType font's /Encoding is neither
 *         /WinAnsiEncoding nor /MacRomanEncoding, nor a dictionary whose
 *         /BaseEncoding is one of them (levels 1A, 1B: without
 *         /Differences);
 *   372   a symbolic TrueType font (its descriptor's /Flags bit 3) has an
 *         /Encoding;
 *   373   a symbolic TrueType font's program has not exactly one cmap
 *         table (parts 2 and 3: nor a (3,0) table among several);
 * the objects recorded are the font dictionaries (a Type 0 font's, for
 * its descendant's program);
 *   381   a font has no /ToUnicode nor a standard encoding (levels A and U:
 *         1A, 2A, 2U, 3A, 3U);
 *   41    a soft mask, /CA or /ca below 1, or a transparency group (levels
 *         1A, 1B);
 *   521   a Sound, Movie, Screen or 3D annotation;
 *   5321  an annotation whose flags clear Print or set Hidden, Invisible
 *         or NoView;
 *   5331  an annotation without /AP /N (levels 2 and 3; not Popup, Link);
 *   611   a Launch, Sound, Movie, ResetForm, ImportData or JavaScript
 *         action, or a JavaScript name tree;
 *   621   /AA on the catalog, a page, a field or a widget;
 *   721   no XMP metadata (the catalog's /Metadata stream);
 *   723   the XMP is not well-formed XML (a DOCTYPE is refused, so no
 *         entity is ever expanded);
 *   731   the information dictionary disagrees with the XMP (title,
 *         author, subject, keywords, creator, producer, creation and
 *         modification dates);
 *   7111  the XMP's pdfaid:part or pdfaid:conformance is not the level's;
 *   81    the document is not marked (/MarkInfo /Marked) or has no
 *         structure tree (levels 1A, 2A, 3A);
 *   8331  a structure type maps (through /RoleMap) to no standard type
 *         (levels 1A, 2A, 3A);
 *   91    the interactive form sets /NeedAppearances.
 * Content is read through the content reader: every page's content, the
 * annotations' appearances, and the forms, tiling patterns and Type 3
 * glyphs they draw, each read once, where first drawn. It paints in a
 * device space when a fill, stroke, text, image, image mask or shading
 * uses one, also as an Indexed base, the alternate of a Separation or
 * DeviceN space, or an uncoloured pattern's colour, unless its resources
 * give a default space for it (/DefaultGray, /DefaultRGB, /DefaultCMYK);
 * the initial colour is DeviceGray's.
 * Last, unless excluded, 10: not every rule of the level was checked, so
 * the document is not confirmed compliant. With first_stop the list keeps
 * the first finding (10 when there is none). Objects recorded for a code
 * are object numbers, ascending, each once: the objects holding what was
 * found (the annotation, font, action, stream, structure element, or the
 * indirect object a value sits in; for what content holds, the content
 * stream holding it: a page's own, of an array the one it is in, a form's,
 * a pattern's, a glyph's or an appearance's); for what the document lacks
 * as a whole
 * the catalog (221, 721, 81; 1131 and 621 name it too when it holds the
 * entry), the information dictionary for 731, the metadata stream for 723
 * and 7111, the encryption dictionary for 132 when it is indirect, the
 * form's dictionary (or the catalog) for 91, and none for 131 (the
 * trailer's) and for a file of more objects than PDF 1.4 allows.
 *
 * Conversion fixes what leaves the pages as they are: XMP made from the
 * information dictionary with the level's pdfaid part and conformance, an
 * /ID, the encryption removed, the forbidden actions and /AA removed, LZW
 * streams re-encoded with Flate, and, where content paints in DeviceGray or
 * DeviceRGB (never DeviceCMYK) and no output intent has a profile, a
 * /GTS_PDFA1 output intent ("sRGB IEC61966-2.1") added with lcms2's sRGB
 * profile saved as version 2.1. The run then lists what remains.
 *
 * Queries
 *  - GetErrorCount; GetError(index): the code at index (an index with no
 *    entry is an error naming index and count).
 *  - GetRefObjCount(code): the objects recorded for code (0 for a code not
 *    listed); GetRefObj(code, index): one of them (an index with no entry
 *    is an error naming index and count).
 *  - GetPDFAErrorMessage(code): the message of a code this core checks,
 *    "not checked by this core" for the other codes of the PDF/A list, null
 *    for any other number. The text is the library's.
 *  - SaveAsFromBuffer: the document's bytes: as given when it was not
 *    converted, else the converted document (linearized when asked); they
 *    stay valid until the next save of the run or its release.
 *    SaveAsFromFileName writes the same to the path, the one file a run
 *    ever writes.
 */
#ifndef QVX_PDFA_H
#define QVX_PDFA_H

#ifdef __cplusplus
extern "C" {
#endif

struct QVX_pdfacompliance;
typedef struct QVX_pdfacompliance* QVX_PDFACompliance;

QVX_API QVX_exception_ QVX_PDFAComplianceCreateFromFile(QVX_Bool convert, QVX_UString path, const char* password,
                                                        int conformance, const int* excluded, int count,
                                                        int max_ref_objs, QVX_Bool first_stop,
                                                        QVX_PDFACompliance* result);
QVX_API QVX_exception_ QVX_PDFAComplianceCreateFromBuffer(QVX_Bool convert, const char* buf, QVX_UInt32 size,
                                                          const char* password, int conformance, const int* excluded,
                                                          int count, int max_ref_objs, QVX_Bool first_stop,
                                                          QVX_PDFACompliance* result);
QVX_API QVX_exception_ QVX_PDFAComplianceSaveAsFromFileName(QVX_PDFACompliance pdfac, QVX_UString path,
                                                            QVX_Bool linearized);
QVX_API QVX_exception_ QVX_PDFAComplianceSaveAsFromBuffer(QVX_PDFACompliance pdfac, const char** data,
                                                          QVX_Size* length, QVX_Bool linearized);
QVX_API QVX_exception_ QVX_PDFAComplianceGetErrorCount(QVX_PDFACompliance pdfac, int* result);
QVX_API QVX_exception_ QVX_PDFAComplianceGetError(QVX_PDFACompliance pdfac, QVX_UInt32 index, int* result);
QVX_API QVX_exception_ QVX_PDFAComplianceGetRefObjCount(QVX_PDFACompliance pdfac, int code, int* result);
QVX_API QVX_exception_ QVX_PDFAComplianceGetRefObj(QVX_PDFACompliance pdfac, int code, QVX_UInt32 index,
                                                   int* result);
QVX_API QVX_exception_ QVX_PDFAComplianceGetPDFAErrorMessage(int code, const char** result);
QVX_API QVX_exception_ QVX_PDFAComplianceDestroy(QVX_PDFACompliance pdfac);

#ifdef __cplusplus
}
#endif

#endif
