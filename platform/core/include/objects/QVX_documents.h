/* Part of the core's flat interface; included by QVX.h, not on its own.
 *
 * SDF documents: the object store of a PDF file, read from a file or from
 * memory and written back; its object table; stream data.
 *
 * One kind of document: the handle of a PDF or FDF document serves wherever
 * an SDF document handle is expected here.
 *
 * Reading. Every form of file is read (cross-reference tables and streams,
 * object streams, incremental updates, hybrid files). A damaged file is
 * repaired where possible (HasRepairedXRef then answers true) or refused.
 * Objects keep the numbers and generations of the file and are read when
 * first reached; GetObj of an entry not read yet gives a handle for which
 * IsLoaded is false until the object is used. Free entries give a handle for
 * which IsFree is true. The file's own structure (object streams, cross-
 * reference streams) is not part of the table: those entries read as free.
 * An encrypted file whose user password is empty is read decrypted; one that
 * needs a password opens locked: the document exists, but reaching its
 * objects is an error until it is unlocked. Opening from memory copies the
 * bytes. A name holds the bytes it stands for: each #xx with two hex digits
 * is one byte, a '#' that two hex digits do not follow is the '#' itself (a
 * #00, which no name may hold, reads as null).
 *
 * Saving (flags, as SDFDoc_e_...):
 *   1 incremental: appends what changed since the file was read or last
 *     saved, with /Prev, in the cross-reference form of the file appended to;
 *     the bytes before stay as they were. Refused while IsFullSaveRequired.
 *   2 remove unused: objects no longer reachable from the trailer are freed
 *     (in the document too) before writing.
 *   4 hex strings: strings are written in hex.
 *   8 omit xref: the objects and a trailer, no cross-reference section.
 *   16 linearized: the written file is linearized (by renumbering objects);
 *     afterwards a full save is required before an incremental one.
 *   32 compatibility: a cross-reference table and no object streams, as for
 *     headers below %PDF-1.5; otherwise a full save writes a cross-reference
 *     stream and object streams.
 * A full save writes every live object under its own number and generation.
 * A null or empty header keeps the document's header; any other is written
 * as given. A save over a file replaces it only once the new file is
 * complete. A document whose trailer holds /Encrypt is not saved (its
 * security handler is not available here). SaveMemory's buffer belongs to
 * the document and stays valid until its next save or its end. The progress
 * argument must be null.
 *
 * Syntax of every save (incremental, full, linearized) and of ObjWrite: the
 * bytes of a name outside the regular characters (below '!' or above '~',
 * '#' and the delimiters ( ) < > [ ] { } / %) are written as #xx; a name
 * holding a zero byte cannot be written, and the call fails naming the
 * object, writing nothing (a file saved over stays as it was). A whole
 * number within 2^53 of 0 is written as an integer (-0 as 0), any other as
 * the shortest decimal that reads back equal, without exponent (".0" after a
 * whole one); a number read from a file as an integer stays one.
 *
 * Locks: Lock/LockRead are re-entrant for the calling thread (counted; each
 * take is paired with an unlock). The timed forms wait at most `wait`
 * milliseconds (0 or less: not at all) and answer whether they took it.
 * Unlocking a lock the thread does not hold is an error.
 *
 * Import: ImportObj and ImportObjs copy the objects and everything they
 * reach into this document under new numbers (with deep false: the object
 * alone, its references to other objects becoming null); the /Parent of
 * page dictionaries is cut; what two objects of one call share is copied
 * once. ImportObjs writes the imported handles over the given array.
 *
 * Swap exchanges the objects of two entries; references follow the numbers.
 * GetObj of a number outside the table gives the null handle.
 *
 * Streams: a stream keeps its data as stored, with its filters (raw data);
 * GetRawStreamLength is its byte count. SetStreamDataWithFilter and the
 * CreateIndirectStream calls take the data (bytes, or everything a filter
 * reader still delivers) with a filter chain to encode it through, or the
 * null filter to store it as it is (without /Filter and /DecodeParms). The chain is made of encoders only
 * (FlateEncode, ASCII85Encode) with nothing attached to the last one; the
 * data passes the last one first, and the stream's /Filter names the
 * decoders that undo the chain, the first one's decoder first (a name for
 * one, an array for more); /DecodeParms goes. The chain is consumed: the
 * call takes it, and releases it when it is done or fails (the handle then
 * reads as gone); a chain holding anything but encoders is refused.
 * GetRawStream gives a new input filter over a copy of the data as stored
 * (documents hold their data decrypted, so the decrypt flag changes
 * nothing); GetDecodedStream a new input filter giving the data through the
 * decoders its /Filter and /DecodeParms name (QVX_filters.h; bad data is an
 * error of the read that meets it, a filter this library does not decode an
 * error of the call). Both belong to the caller and do not depend on the
 * document afterwards.
 *
 * ObjWrite writes an object in PDF syntax into the writer's filter: its
 * value (an indirect object's value, not a reference to it; objects inside
 * containers that are indirect as references "n g R"), a stream as its
 * dictionary with the /Length of its data, "stream", a line end, the data, a
 * line end and "endstream". Strings are written in literal form.
 *
 * Filters: CreateFromFilter opens a document from everything an input filter
 * delivers from its position on (or the bytes a memory sink holds); it
 * consumes the filter, which the document keeps until its end (so views of
 * it stay usable) and which is released when the call fails. SaveStream
 * writes the saved file into an output filter and passes it on (Flush; the
 * filter's owner ends its data, as releasing an output filter does); it
 * neither takes nor keeps the filter.
 *
 * CheckHandle answers whether a value is the handle of a live document and
 * gives it; anything else (a number, a stream position, a stale handle) is an
 * error. */
#ifndef QVX_DOCUMENTS_H
#define QVX_DOCUMENTS_H

#ifdef __cplusplus
extern "C" {
#endif

struct QVX_SDFDoc_s;
typedef struct QVX_SDFDoc_s* QVX_SDFDoc;


/* ---- Opening, saving and state ---- */
QVX_API QVX_exception_ QVX_SDFDocCreate(QVX_SDFDoc* result);
QVX_API QVX_exception_ QVX_SDFDocCreateFromFileUString(QVX_UString path, QVX_SDFDoc* result);
QVX_API QVX_exception_ QVX_SDFDocCreateFromMemoryBuffer(const QVX_UChar* bytes, QVX_Size size, QVX_SDFDoc* result);
QVX_API QVX_exception_ QVX_SDFDocCreateFromFilter(QVX_Filter filter, QVX_SDFDoc* result);
QVX_API QVX_exception_ QVX_SDFDocDestroy(QVX_SDFDoc doc);
QVX_API QVX_exception_ QVX_SDFDocCheckHandle(QVX_Ptrdiff value, QVX_SDFDoc* result);
QVX_API QVX_exception_ QVX_SDFDocIsModified(QVX_SDFDoc doc, QVX_Bool* result);
QVX_API QVX_exception_ QVX_SDFDocHasRepairedXRef(QVX_SDFDoc doc, QVX_Bool* result);
QVX_API QVX_exception_ QVX_SDFDocIsFullSaveRequired(QVX_SDFDoc doc, QVX_Bool* result);
QVX_API QVX_exception_ QVX_SDFDocIsLinearized(QVX_SDFDoc doc, QVX_Bool* result);
QVX_API QVX_exception_ QVX_SDFDocGetLinearizationDict(QVX_SDFDoc doc, QVX_Obj* result);
QVX_API QVX_exception_ QVX_SDFDocGetHintStream(QVX_SDFDoc doc, QVX_Obj* result);
QVX_API QVX_exception_ QVX_SDFDocSaveMemory(QVX_SDFDoc doc, const QVX_UChar** buffer, QVX_Size* size,
                                            QVX_UInt32 flags, void* progress, const char* header);
QVX_API QVX_exception_ QVX_SDFDocSave(QVX_SDFDoc doc, QVX_UString path, QVX_UInt32 flags, void* progress,
                                      const char* header);
QVX_API QVX_exception_ QVX_SDFDocSaveStream(QVX_SDFDoc doc, QVX_Filter filter, QVX_UInt32 flags, const char* header);
QVX_API QVX_exception_ QVX_SDFDocGetHeader(QVX_SDFDoc doc, const char** result);
QVX_API QVX_exception_ QVX_SDFDocGetFileName(QVX_SDFDoc doc, QVX_UString* result);
QVX_API QVX_exception_ QVX_SDFDocEnableDiskCaching(QVX_SDFDoc doc, QVX_Bool on);
QVX_API QVX_exception_ QVX_SDFDocLock(QVX_SDFDoc doc);
QVX_API QVX_exception_ QVX_SDFDocUnlock(QVX_SDFDoc doc);
QVX_API QVX_exception_ QVX_SDFDocLockRead(QVX_SDFDoc doc);
QVX_API QVX_exception_ QVX_SDFDocUnlockRead(QVX_SDFDoc doc);
QVX_API QVX_exception_ QVX_SDFDocTimedLock(QVX_SDFDoc doc, int wait, QVX_Bool* result);
QVX_API QVX_exception_ QVX_SDFDocTimedLockRead(QVX_SDFDoc doc, int wait, QVX_Bool* result);
/* The document of an object; the null handle for an object of an object set. */
QVX_API QVX_exception_ QVX_ObjGetDoc(QVX_Obj obj, QVX_SDFDoc* result);

/* ---- Object table ---- */
QVX_API QVX_exception_ QVX_SDFDocGetTrailer(QVX_SDFDoc doc, QVX_Obj* result);
QVX_API QVX_exception_ QVX_SDFDocGetObj(QVX_SDFDoc doc, QVX_UInt32 number, QVX_Obj* result);
QVX_API QVX_exception_ QVX_SDFDocImportObj(QVX_SDFDoc doc, QVX_Obj obj, QVX_Bool deep, QVX_Obj* result);
QVX_API QVX_exception_ QVX_SDFDocImportObjs(QVX_SDFDoc doc, QVX_Obj* objs, QVX_UInt32 count, QVX_Obj* result);
QVX_API QVX_exception_ QVX_SDFDocXRefSize(QVX_SDFDoc doc, QVX_UInt32* result);
QVX_API QVX_exception_ QVX_SDFDocClearMarks(QVX_SDFDoc doc);
QVX_API QVX_exception_ QVX_SDFDocSwap(QVX_SDFDoc doc, QVX_UInt32 first, QVX_UInt32 second);
QVX_API QVX_exception_ QVX_SDFDocCreateIndirectName(QVX_SDFDoc doc, const char* name, QVX_Obj* result);
QVX_API QVX_exception_ QVX_SDFDocCreateIndirectArray(QVX_SDFDoc doc, QVX_Obj* result);
QVX_API QVX_exception_ QVX_SDFDocCreateIndirectBool(QVX_SDFDoc doc, QVX_Bool value, QVX_Obj* result);
QVX_API QVX_exception_ QVX_SDFDocCreateIndirectDict(QVX_SDFDoc doc, QVX_Obj* result);
QVX_API QVX_exception_ QVX_SDFDocCreateIndirectNull(QVX_SDFDoc doc, QVX_Obj* result);
QVX_API QVX_exception_ QVX_SDFDocCreateIndirectNumber(QVX_SDFDoc doc, double value, QVX_Obj* result);
QVX_API QVX_exception_ QVX_SDFDocCreateIndirectStringFromUString(QVX_SDFDoc doc, QVX_UString text, QVX_Obj* result);
QVX_API QVX_exception_ QVX_SDFDocCreateIndirectString(QVX_SDFDoc doc, const QVX_UChar* bytes, QVX_UInt32 count,
                                                      QVX_Obj* result);
QVX_API QVX_exception_ QVX_SDFDocCreateIndirectStream(QVX_SDFDoc doc, const char* bytes, QVX_Size size,
                                                      QVX_Filter filter, QVX_Obj* result);
QVX_API QVX_exception_ QVX_SDFDocCreateIndirectStreamFromFilter(QVX_SDFDoc doc, QVX_FilterReader reader,
                                                                QVX_Filter filter, QVX_Obj* result);

/* ---- Stream data ---- */
QVX_API QVX_exception_ QVX_ObjGetRawStreamLength(QVX_Obj obj, QVX_Size* result);
QVX_API QVX_exception_ QVX_ObjSetStreamDataWithFilter(QVX_Obj obj, const char* bytes, QVX_Size size,
                                                      QVX_Filter filter);
QVX_API QVX_exception_ QVX_ObjGetRawStream(QVX_Obj obj, QVX_Bool decrypt, QVX_Filter* result);
QVX_API QVX_exception_ QVX_ObjGetDecodedStream(QVX_Obj obj, QVX_Filter* result);
QVX_API QVX_exception_ QVX_ObjWrite(QVX_Obj obj, QVX_FilterWriter writer);

#ifdef __cplusplus
}
#endif

#endif
