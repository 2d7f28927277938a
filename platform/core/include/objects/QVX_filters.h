/* Part of the core's flat interface; included by QVX.h, not on its own.
 *
 * Filters: byte streams held by the library. A filter is an input filter,
 * read from (a file, a mapped file, bytes in memory, the data of a stream
 * object, or a codec reading from another input filter), or an output
 * filter, written into (a sink collecting bytes in memory or in a file, or a
 * codec writing into another output filter). Codecs (encoders and decoders)
 * own the filter attached to them and read from it or write into it, as that
 * filter is an input or an output filter; the filter at the far end of a
 * chain is its source filter.
 *
 * Handles and ownership
 *  - A filter made by a QVX_FilterCreate... call, or given out by
 *    ReleaseAttachedFilter or CreateInputIterator, belongs to the caller,
 *    who releases it with QVX_FilterDestroy. A filter given to a consumer (an
 *    encoder made over it, AttachFilter, a document or stream taking it)
 *    belongs to that consumer from then on.
 *  - A filter keeps one handle for its whole life. A handle of a filter that
 *    belongs to a chain or to the library stays usable (a view) for as long
 *    as its owner keeps the filter; a handle of a filter that is gone is an
 *    error on every use, never a crash.
 *  - QVX_FilterDestroy of the null handle does nothing and succeeds. Of a
 *    filter that belongs to a chain or to the library it is an error and
 *    changes nothing. Destroying an output filter first ends its data (as
 *    FlushAll does); should that fail, the filter is released all the same
 *    and the failure reported.
 *  - A consumer that fails releases the filter it was handed (the encoders
 *    here, when their level, line length or buffer size is refused). Attach
 *    is different: AttachFilter checks everything first and, when it fails,
 *    leaves the filter with its caller.
 *
 * Names: GetName gives the filter's own name: the PDF filter name of a codec
 * ("FlateEncode", "ASCII85Encode", "FlateDecode", "LZWDecode",
 * "ASCIIHexDecode", "ASCII85Decode", "RunLengthDecode", "DCTDecode",
 * "JPXDecode", "CCITTFaxDecode"), otherwise
 * "MappedFile", "MemorySource", "MemorySink", "FileSource" or "FileSink".
 * GetDecodeName gives the name of the decoder that undoes an encoder
 * ("FlateDecode", "ASCII85Decode") and null for every other filter. Decode
 * parameters come as their PDF dictionary (/Predictor, /Colors,
 * /BitsPerComponent, /Columns, /EarlyChange; /ColorTransform for DCTDecode;
 * /K, /Columns, /Rows, /BlackIs1, /EncodedByteAlign for CCITTFaxDecode), an
 * array of them beside an array of filter names. The image decoders decode
 * the whole data at its end (JPEG through libjpeg-turbo, JPEG 2000 through
 * openjpeg, CCITT fax through libtiff), at most 1 GiB of samples; their bad
 * data is an error of the read. JBIG2Decode is not decoded.
 *
 * Reading: Size gives the number of bytes an input filter has ready now,
 * reading more when none is ready; 0 is the end of its data. Consume(n)
 * takes n of those bytes (more than Size gives is an error). Count is the
 * number of bytes read from a filter, or written into it, since it was made
 * or since SetCount, which sets the count and gives back the one before.
 * SetStreamLength(n) ends an input filter's data at position n.
 * Writing: Size gives the number of bytes an output filter holds that it
 * has not passed on (a memory sink: all it holds). Flush passes held bytes
 * on to the attached filter, as far as an encoding allows without ending
 * it; FlushAll ends the data: encoders write their end (ASCII85 "~>", the
 * end of the Flate stream) and the whole chain is flushed down to the sink.
 * Writing into an encoder after that is an error. Flush and FlushAll of an
 * input filter do nothing.
 *
 * Positions: Tell gives the position in a filter's own data (the bytes read
 * from it or written into it so far, moved by seeks). Memory sources and
 * sinks, mapped files, file sources and file sinks (not in append mode) can
 * seek, to any position from 0 to the length of their data; codecs cannot.
 * CreateInputIterator gives a new input filter that reads the same data from
 * its start, independently: for a source a second source, for a memory sink
 * a source over the bytes it holds, for a codec the same codec over an input
 * iterator of its attached filter. GetFilePath gives the path of a mapped
 * file or of a file filter (the empty string for the others). WriteToFile
 * writes an input filter's data from its position to its end (consuming it),
 * or a memory sink's bytes, into a file (appended to it when the flag is
 * set); for other output filters it is an error.
 *
 * Encoders: an encoder made over an input filter reads it and gives its
 * encoded bytes; made over an output filter it encodes what is written into
 * it and writes the result on; made over nothing (the null handle) it has
 * no attached filter: a chain of such encoders is what a stream's data is
 * encoded through (QVX_documents.h), or a filter may be attached later. The Flate encoder writes the zlib format;
 * its level is zlib's, -1 to 9, where -1 is the library's default
 * (QVX_VelmoraSetDefaultFlateCompressionLevel; zlib's own default, 6, while
 * that is -1 or outside 0 to 9). The ASCII85 encoder's line length is the
 * number of characters after which it starts a new line (72 by default; 0:
 * one line); the end marker "~>" follows the last group directly. The size
 * is an encoder's buffer: at least 64 bytes and at most 1 MiB are used, a
 * size from 2^63 up counts as negative and is refused.
 *
 * Decoders: Flate (zlib format) with the PNG predictors (10 to 15) and the
 * TIFF predictor (2) for 1, 2, 4, 8 and 16 bits per component; LZW with
 * EarlyChange and the same predictors; ASCIIHex; ASCII85; RunLength. Corrupt
 * data, and Flate or ASCII85 data that ends before its end (the end of the
 * Flate stream, the marker "~>"), are errors of the read that meets them;
 * the bytes decoded before it are delivered first (a read gives those and
 * stops short; the next one reports the error). ASCIIHex, RunLength and
 * LZW data may end without their end marker.
 *
 * Integers written by a filter writer are big-endian, PDF's own order for
 * binary integers. WriteLine writes the text and then the line-end
 * character; a line-end character of 0 writes the text alone.
 *
 * Filter readers and writers know their filter by its handle only: they
 * neither own nor keep it, and a reader or writer whose filter is gone
 * reports an error on use. QVX_FilterReaderGet and QVX_FilterReaderPeek give
 * -1 at the end of the data. A reader or writer may be made without a filter
 * and given one later. Count is the number of bytes read through the reader,
 * or written through the writer, since it was given its filter. Flush and
 * FlushAll of a reader do nothing.
 *
 * Paths are string handles holding the path; an empty path, or one holding a
 * zero character, is an error. Only regular files are opened. A file that a
 * mapped file maps is never emptied (by a file filter in mode 1 or by
 * WriteToFile without the append flag): that is an error, since the mapping
 * would be cut short; the library cannot stop other processes from doing so. QVX_PathCompare tells whether two paths name
 * the same file: for two existing files whether they are one file, otherwise
 * whether the paths are equal once "." and repeated separators are dropped.
 */
#ifndef QVX_FILTERS_H
#define QVX_FILTERS_H

#ifdef __cplusplus
extern "C" {
#endif

struct QVX_Filter_s;
typedef struct QVX_Filter_s* QVX_Filter;
struct QVX_FilterReader_s;
typedef struct QVX_FilterReader_s* QVX_FilterReader;
struct QVX_FilterWriter_s;
typedef struct QVX_FilterWriter_s* QVX_FilterWriter;

/* The origin of a seek, given to the seek calls as an int (any other value
 * is an error). */
enum QVX_FilterReferencePos { e_qvx_begin = 0, e_qvx_cur = 1, e_qvx_end = 2 };

/* ---- Filters ---- */
QVX_API QVX_exception_ QVX_FilterDestroy(QVX_Filter filter);
QVX_API QVX_exception_ QVX_FilterAttachFilter(QVX_Filter filter, QVX_Filter attach);
QVX_API QVX_exception_ QVX_FilterReleaseAttachedFilter(QVX_Filter filter, QVX_Filter* result);
QVX_API QVX_exception_ QVX_FilterGetAttachedFilter(QVX_Filter filter, QVX_Filter* result);
QVX_API QVX_exception_ QVX_FilterGetSourceFilter(QVX_Filter filter, QVX_Filter* result);
/* The texts are the library's, valid for the library's life. */
QVX_API QVX_exception_ QVX_FilterGetName(QVX_Filter filter, const char** result);
QVX_API QVX_exception_ QVX_FilterGetDecodeName(QVX_Filter filter, const char** result);
QVX_API QVX_exception_ QVX_FilterSize(QVX_Filter filter, QVX_Size* result);
QVX_API QVX_exception_ QVX_FilterConsume(QVX_Filter filter, QVX_Size count);
QVX_API QVX_exception_ QVX_FilterCount(QVX_Filter filter, QVX_Size* result);
QVX_API QVX_exception_ QVX_FilterSetCount(QVX_Filter filter, QVX_Size count, QVX_Size* result);
QVX_API QVX_exception_ QVX_FilterSetStreamLength(QVX_Filter filter, QVX_Size length);
QVX_API QVX_exception_ QVX_FilterFlush(QVX_Filter filter);
QVX_API QVX_exception_ QVX_FilterFlushAll(QVX_Filter filter);
QVX_API QVX_exception_ QVX_FilterIsInputFilter(QVX_Filter filter, QVX_Bool* result);
QVX_API QVX_exception_ QVX_FilterCanSeek(QVX_Filter filter, QVX_Bool* result);
QVX_API QVX_exception_ QVX_FilterSeek(QVX_Filter filter, QVX_Ptrdiff offset, int origin);
QVX_API QVX_exception_ QVX_FilterTell(QVX_Filter filter, QVX_Ptrdiff* result);
QVX_API QVX_exception_ QVX_FilterCreateInputIterator(QVX_Filter filter, QVX_Filter* result);
/* A new string (the caller owns it). */
QVX_API QVX_exception_ QVX_FilterGetFilePath(QVX_Filter filter, QVX_UString* result);
QVX_API QVX_exception_ QVX_FilterWriteToFile(QVX_Filter filter, QVX_UString path, QVX_Bool append);

/* ---- Encoders and mapped files ---- */
QVX_API QVX_exception_ QVX_FilterCreateASCII85Encode(QVX_Filter input, QVX_Int32 line_length, QVX_Size buffer_size,
                                                     QVX_Filter* result);
QVX_API QVX_exception_ QVX_FilterCreateFlateEncode(QVX_Filter input, QVX_Int32 level, QVX_Size buffer_size,
                                                   QVX_Filter* result);
QVX_API QVX_exception_ QVX_FilterCreateMappedFileFromUString(QVX_UString path, QVX_Filter* result);
QVX_API QVX_exception_ QVX_FilterMappedFileFileSize(QVX_Filter filter, QVX_Size* result);
QVX_API QVX_exception_ QVX_PathCompare(QVX_UString first, QVX_UString second, QVX_Bool* result);

/* ---- Sources, sinks and decoders ----
 * Calls the module's classes do not make yet; documents and stream objects
 * reach the same filters inside the library.
 *  - CreateMemorySource: an input filter over a copy of size bytes.
 *  - CreateMemorySink: an empty output filter collecting what is written;
 *    MemorySinkGetBuffer gives its bytes (valid until it changes or goes).
 *  - CreateFileFilter: mode 0 reads the file, 1 writes it (made or emptied
 *    first), 2 appends to it (made when absent).
 *  - CreateDecoder: the decoders named by `name` (a name object, or an
 *    array of names, the first applied first) with their parameters `parms`
 *    (a dictionary, an array of dictionaries and nulls, or null) over
 *    `input`, which the decoders consume. */
QVX_API QVX_exception_ QVX_FilterCreateMemorySource(const QVX_UChar* bytes, QVX_Size size, QVX_Filter* result);
QVX_API QVX_exception_ QVX_FilterCreateMemorySink(QVX_Filter* result);
QVX_API QVX_exception_ QVX_FilterMemorySinkGetBuffer(QVX_Filter filter, const QVX_UChar** bytes, QVX_Size* size);
QVX_API QVX_exception_ QVX_FilterCreateFileFilter(QVX_UString path, QVX_Int32 mode, QVX_Filter* result);
QVX_API QVX_exception_ QVX_FilterCreateDecoder(QVX_Obj name, QVX_Obj parms, QVX_Filter input, QVX_Filter* result);

/* ---- Filter readers ---- */
QVX_API QVX_exception_ QVX_FilterReaderCreate(QVX_Filter filter, QVX_FilterReader* result);
QVX_API QVX_exception_ QVX_FilterReaderDestroy(QVX_FilterReader reader);
QVX_API QVX_exception_ QVX_FilterReaderGet(QVX_FilterReader reader, QVX_Int32* result);
QVX_API QVX_exception_ QVX_FilterReaderPeek(QVX_FilterReader reader, QVX_Int32* result);
/* Reads up to count bytes into buffer; fewer at the end of the data, or
 * before an error in it, which the next read reports. */
QVX_API QVX_exception_ QVX_FilterReaderRead(QVX_FilterReader reader, QVX_UChar* buffer, QVX_Size count,
                                            QVX_Size* result);
QVX_API QVX_exception_ QVX_FilterReaderAttachFilter(QVX_FilterReader reader, QVX_Filter filter);
/* The null handle for a reader without a filter. */
QVX_API QVX_exception_ QVX_FilterReaderGetAttachedFilter(QVX_FilterReader reader, QVX_Filter* result);
QVX_API QVX_exception_ QVX_FilterReaderSeek(QVX_FilterReader reader, QVX_Ptrdiff offset,
                                            int origin);
QVX_API QVX_exception_ QVX_FilterReaderTell(QVX_FilterReader reader, QVX_Ptrdiff* result);
QVX_API QVX_exception_ QVX_FilterReaderCount(QVX_FilterReader reader, QVX_UInt64* result);
QVX_API QVX_exception_ QVX_FilterReaderFlush(QVX_FilterReader reader);
QVX_API QVX_exception_ QVX_FilterReaderFlushAll(QVX_FilterReader reader);

/* ---- Filter writers ---- */
QVX_API QVX_exception_ QVX_FilterWriterCreate(QVX_Filter filter, QVX_FilterWriter* result);
QVX_API QVX_exception_ QVX_FilterWriterDestroy(QVX_FilterWriter writer);
QVX_API QVX_exception_ QVX_FilterWriterWriteUChar(QVX_FilterWriter writer, QVX_UChar value);
QVX_API QVX_exception_ QVX_FilterWriterWriteInt16(QVX_FilterWriter writer, QVX_Int16 value);
QVX_API QVX_exception_ QVX_FilterWriterWriteUInt16(QVX_FilterWriter writer, QVX_UInt16 value);
QVX_API QVX_exception_ QVX_FilterWriterWriteInt32(QVX_FilterWriter writer, QVX_Int32 value);
QVX_API QVX_exception_ QVX_FilterWriterWriteUInt32(QVX_FilterWriter writer, QVX_UInt32 value);
QVX_API QVX_exception_ QVX_FilterWriterWriteInt64(QVX_FilterWriter writer, QVX_Int64 value);
QVX_API QVX_exception_ QVX_FilterWriterWriteUInt64(QVX_FilterWriter writer, QVX_UInt64 value);
/* Text up to its first zero byte. */
QVX_API QVX_exception_ QVX_FilterWriterWriteString(QVX_FilterWriter writer, const char* text);
/* Everything the reader delivers, to the end of its data. */
QVX_API QVX_exception_ QVX_FilterWriterWriteFilter(QVX_FilterWriter writer, QVX_FilterReader reader);
QVX_API QVX_exception_ QVX_FilterWriterWriteLine(QVX_FilterWriter writer, const char* line, QVX_Int8 line_end);
QVX_API QVX_exception_ QVX_FilterWriterWriteBuffer(QVX_FilterWriter writer, const char* buffer, QVX_Size size,
                                                   QVX_Size* result);
QVX_API QVX_exception_ QVX_FilterWriterAttachFilter(QVX_FilterWriter writer, QVX_Filter filter);
QVX_API QVX_exception_ QVX_FilterWriterGetAttachedFilter(QVX_FilterWriter writer, QVX_Filter* result);
QVX_API QVX_exception_ QVX_FilterWriterSeek(QVX_FilterWriter writer, QVX_Ptrdiff offset,
                                            int origin);
QVX_API QVX_exception_ QVX_FilterWriterTell(QVX_FilterWriter writer, QVX_Ptrdiff* result);
QVX_API QVX_exception_ QVX_FilterWriterCount(QVX_FilterWriter writer, QVX_UInt64* result);
QVX_API QVX_exception_ QVX_FilterWriterFlush(QVX_FilterWriter writer);
QVX_API QVX_exception_ QVX_FilterWriterFlushAll(QVX_FilterWriter writer);

#ifdef __cplusplus
}
#endif

#endif
