/* Part of the core's flat interface; included by QVX.h, not on its own.
 *
 * Library-wide settings, the plain-function shapes of the notifications the
 * core sends to its callers, and text selections of the viewer.
 */
#ifndef QVX_LIBRARY_H
#define QVX_LIBRARY_H

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Library-wide settings ----
 * Every setting is process-wide and kept by the library from the call on;
 * nothing touches the file system or the network. Numbers (colour
 * management type, compression level, character ordering, log level) are
 * kept as given: the library does not restrict them to known values.
 *
 *  - Initialize may be called any number of times.
 *  - IsJavaScriptEnabled: true until EnableJavaScript(0).
 *  - SetResourcesPath keeps a non-empty path and answers 1; an empty path
 *    changes nothing and answers 0. GetResourcesPath hands out a new string
 *    (the caller owns it), empty until a path is set.
 *  - SetTempPath and SetPersistentCachePath fail for an empty path ("path is
 *    empty") and keep any other.
 *  - The profile setters keep the path as given, the empty one included.
 *  - AddFontSubst and AddFontSubstFromName keep a substitution whose font
 *    path is not empty and answer 1; an empty path (or a null or empty font
 *    name) keeps nothing and answers 0.
 *  - ConnectToCloudEx never contacts a network here: it answers status 2
 *    (network error). Its texts are never logged nor kept.
 *  - GetVersion: QVX_LIBRARY_VERSION.
 * String arguments are string handles; a null or stale one is an error, as
 * is a null out-parameter. */
#define QVX_LIBRARY_VERSION 10.25

QVX_API QVX_exception_ QVX_VelmoraInitialize(void);
QVX_API QVX_exception_ QVX_VelmoraEnableJavaScript(QVX_Bool enable);
QVX_API QVX_exception_ QVX_VelmoraIsJavaScriptEnabled(QVX_Bool* result);
QVX_API QVX_exception_ QVX_VelmoraConnectToCloudEx(const char* user_name, const char* password, QVX_Bool flag,
                                                   QVX_Int32* status);
QVX_API QVX_exception_ QVX_VelmoraSetResourcesPath(QVX_UString path, QVX_Bool* result);
QVX_API QVX_exception_ QVX_VelmoraGetResourcesPath(QVX_UString* result);
QVX_API QVX_exception_ QVX_VelmoraSetColorManagement(int type);
QVX_API QVX_exception_ QVX_VelmoraSetDefaultDeviceCMYKProfile(QVX_UString path);
QVX_API QVX_exception_ QVX_VelmoraSetDefaultDeviceRGBProfile(QVX_UString path);
QVX_API QVX_exception_ QVX_VelmoraSetDefaultDiskCachingEnabled(QVX_Bool enable);
QVX_API QVX_exception_ QVX_VelmoraSetDefaultFlateCompressionLevel(QVX_Int32 level);
QVX_API QVX_exception_ QVX_VelmoraSetViewerCache(QVX_UInt64 size, QVX_Bool on_disk);
QVX_API QVX_exception_ QVX_VelmoraAddFontSubstFromName(const char* font_name, QVX_UString font_path,
                                                       QVX_Bool* result);
QVX_API QVX_exception_ QVX_VelmoraAddFontSubst(int ordering, QVX_UString font_path, QVX_Bool* result);
QVX_API QVX_exception_ QVX_VelmoraSetTempPath(QVX_UString path);
QVX_API QVX_exception_ QVX_VelmoraSetPersistentCachePath(QVX_UString path);
QVX_API QVX_exception_ QVX_VelmoraGetVersion(double* result);
QVX_API QVX_exception_ QVX_VelmoraSetLogLevel(int level);

/* ---- Notifications ----
 * The plain-function shapes that the library calls back, each with the
 * caller's user data. The library calls them only synchronously, on the
 * thread that made the call leading to the notification. */
struct QVX_PDFDoc_s;
typedef struct QVX_PDFDoc_s* QVX_PDFDoc;
struct QVX_PDFViewSelection_s;
typedef struct QVX_PDFViewSelection_s* QVX_PDFViewSelection;

typedef void (*QVX_RenderBeginEventProc)(void* data);
typedef void (*QVX_RenderFinishEventProc)(void* data, QVX_Bool cancelled);
typedef void (*QVX_ErrorReportProc)(const char* message, void* data);
typedef void (*QVX_CurrentPageProc)(int current_page, int num_pages, void* data);
typedef void (*QVX_JavaScriptEventProc)(const char* event_type, const char* json, void* data);
typedef void (*QVX_CurrentZoomProc)(double zoom, void* data);
typedef void (*QVX_ThumbAsyncHandler)(int page_num, QVX_Bool was_thumb_found, const char* thumb_buf,
                                      int thumb_width, int thumb_height, void* data);
typedef void (*QVX_RequestRenderInWorkerThreadProc)(void* data);
typedef void (*QVX_FindTextHandler)(QVX_Bool success, QVX_PDFViewSelection selection, void* data);
typedef void (*QVX_CreateTileProc)(void* data, char* channel, int cell_number, int x_pos, int y_pos, int width,
                                   int height, long long cell_byte_size, QVX_Bool finished_rendering,
                                   QVX_Bool has_alpha, int page_num, QVX_Bool is_thumbnail, int a, int b, int c,
                                   int d, int e, int f);
typedef void (*QVX_DeluxeCreateTileProc)(void* data, char* buffer, QVX_UInt32 width, QVX_UInt32 height,
                                         QVX_UInt32 stride, QVX_UInt32 page_num, QVX_UInt64 x_page_loc,
                                         QVX_UInt64 y_page_loc, QVX_UInt32 page_width, QVX_UInt32 page_height,
                                         QVX_UInt32 x_in_page, QVX_UInt32 y_in_page, QVX_UInt32 canvas_number,
                                         int cell_number, int thumbnail_id, int level, int flags);
typedef void (*QVX_RemoveTileProc)(void* data, int canvas_number, QVX_Int64 cell_number, int thumbnail_id,
                                   int level);
typedef void (*QVX_PartDownloadedProc)(int download_type, QVX_PDFDoc doc, QVX_UInt32 page_num,
                                       QVX_UInt32 obj_num, const char* message, void* data);

/* ---- Text selections of the viewer ----
 * A selection holds a page number (0 when empty), quadrilaterals of eight
 * doubles each (p1 to p4, x before y) and its text, as Unicode and as HTML
 * (no HTML text at all when empty). Assign replaces the target's content
 * with a copy of the source's; a selection assigned to itself stays as it
 * is. GetQuads hands out the selection's own array, valid until the
 * selection changes or goes, and its number of quadrilaterals. GetAsUnicode
 * writes the text into a string the caller made. GetAsHtml hands out the
 * selection's own text, or null when it has none. Destroy of the null handle
 * does nothing and succeeds; of any other handle that is not a live
 * selection it is an error. */
QVX_API QVX_exception_ QVX_PDFViewSelectionCreate(QVX_PDFViewSelection* result);
QVX_API QVX_exception_ QVX_PDFViewSelectionAssign(QVX_PDFViewSelection selection, QVX_PDFViewSelection source);
QVX_API QVX_exception_ QVX_PDFViewSelectionDestroy(QVX_PDFViewSelection selection);
QVX_API QVX_exception_ QVX_PDFViewSelectionGetPageNum(QVX_PDFViewSelection selection, QVX_Int32* result);
QVX_API QVX_exception_ QVX_PDFViewSelectionGetQuads(QVX_PDFViewSelection selection, const double** quads,
                                                    QVX_Int32* count);
QVX_API QVX_exception_ QVX_PDFViewSelectionGetAsUnicode(QVX_PDFViewSelection selection, QVX_UString result);
QVX_API QVX_exception_ QVX_PDFViewSelectionGetAsHtml(QVX_PDFViewSelection selection, const char** result);

/* ---- Test only ----
 * The module never calls these; they are not logged.
 *
 * QVX_TestLibraryState: the settings as the library keeps them. The texts
 * are UTF-8 and stay valid until the next call of a QVX_TestLibrary function.
 * QVX_TestLibraryFontSubst: substitution `index` in the order added (ordering
 * -1 and the name for the by-name form, name null for the by-ordering form);
 * 0 out of range. QVX_TestLibraryReset: every setting back to its start. */
typedef struct QVX_TestLibrarySettings {
  int initialize_calls;
  QVX_Bool javascript;
  int color_management;
  QVX_Bool disk_caching;
  QVX_Int32 flate_level;
  QVX_UInt64 viewer_cache_size;
  QVX_Bool viewer_cache_on_disk;
  int log_level;
  int font_substitutions;
  int cloud_attempts;
  QVX_Bool last_cloud_flag;
  const char* resources_path;
  const char* temp_path;
  const char* persistent_cache_path;
  const char* cmyk_profile;
  const char* rgb_profile;
} QVX_TestLibrarySettings;
QVX_API void QVX_TestLibraryState(QVX_TestLibrarySettings* out);
QVX_API QVX_Bool QVX_TestLibraryFontSubst(int index, int* ordering, const char** name, const char** path);
QVX_API void QVX_TestLibraryReset(void);

/* QVX_TestSelectionFill: gives a live selection its content: the page,
 * quad_count quadrilaterals read from quads (8 * quad_count doubles), the
 * Unicode text from unicode_length bytes of UTF-8 (-1: up to the first zero
 * byte) and the HTML text (null: none). A negative count, null quads with a
 * non-zero count, or null Unicode bytes with a non-zero length is an error,
 * as is a handle that is no live selection.
 * QVX_TestSelectionNewest: the live selection made last, or null. */
QVX_API QVX_exception_ QVX_TestSelectionFill(QVX_PDFViewSelection selection, QVX_Int32 page, const double* quads,
                                             int quad_count, const char* unicode, int unicode_length,
                                             const char* html);
QVX_API QVX_PDFViewSelection QVX_TestSelectionNewest(void);

/* The library calling a notification as it would while it works: at once,
 * on this thread, with the given arguments and user data. QVX_TestSendFindText
 * makes a selection with the given content, calls the handler with it, and
 * destroys it when the handler returns, as the viewer does for each match. */
QVX_API void QVX_TestSendRenderBegin(QVX_RenderBeginEventProc proc, void* data);
QVX_API void QVX_TestSendRenderFinish(QVX_RenderFinishEventProc proc, void* data, QVX_Bool cancelled);
QVX_API void QVX_TestSendErrorReport(QVX_ErrorReportProc proc, const char* message, void* data);
QVX_API void QVX_TestSendCurrentPage(QVX_CurrentPageProc proc, int current_page, int num_pages, void* data);
QVX_API void QVX_TestSendJavaScriptEvent(QVX_JavaScriptEventProc proc, const char* event_type, const char* json,
                                         void* data);
QVX_API void QVX_TestSendCurrentZoom(QVX_CurrentZoomProc proc, double zoom, void* data);
QVX_API void QVX_TestSendThumbAsync(QVX_ThumbAsyncHandler proc, int page_num, QVX_Bool found, const char* buf,
                                    int width, int height, void* data);
QVX_API void QVX_TestSendRequestRender(QVX_RequestRenderInWorkerThreadProc proc, void* data);
QVX_API QVX_exception_ QVX_TestSendFindText(QVX_FindTextHandler proc, QVX_Bool success, QVX_Int32 page,
                                            const double* quads, int quad_count, const char* unicode,
                                            void* data);
QVX_API void QVX_TestSendRemoveTile(QVX_RemoveTileProc proc, void* data, int canvas_number, QVX_Int64 cell_number,
                                    int thumbnail_id, int level);
QVX_API void QVX_TestSendPartDownloaded(QVX_PartDownloadedProc proc, int download_type, QVX_PDFDoc doc,
                                        QVX_UInt32 page_num, QVX_UInt32 obj_num, const char* message, void* data);

#ifdef __cplusplus
}
#endif

#endif
