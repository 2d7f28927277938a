// The library's side of notifications, for tests: each sender calls the
// given function at once, on the calling thread, as the library does while
// it works. A null function is not called.
#include "Call.h"
#include "QVX.h"
#include "QVX_test.h"

extern "C" {

void QVX_TestSendRenderBegin(QVX_RenderBeginEventProc proc, void* data) {
  if (proc) proc(data);
}

void QVX_TestSendRenderFinish(QVX_RenderFinishEventProc proc, void* data, QVX_Bool cancelled) {
  if (proc) proc(data, cancelled);
}

void QVX_TestSendErrorReport(QVX_ErrorReportProc proc, const char* message, void* data) {
  if (proc) proc(message, data);
}

void QVX_TestSendCurrentPage(QVX_CurrentPageProc proc, int current_page, int num_pages, void* data) {
  if (proc) proc(current_page, num_pages, data);
}

void QVX_TestSendJavaScriptEvent(QVX_JavaScriptEventProc proc, const char* event_type, const char* json,
                                 void* data) {
  if (proc) proc(event_type, json, data);
}

void QVX_TestSendCurrentZoom(QVX_CurrentZoomProc proc, double zoom, void* data) {
  if (proc) proc(zoom, data);
}

void QVX_TestSendThumbAsync(QVX_ThumbAsyncHandler proc, int page_num, QVX_Bool found, const char* buf, int width,
                            int height, void* data) {
  if (proc) proc(page_num, found, buf, width, height, data);
}

void QVX_TestSendRequestRender(QVX_RequestRenderInWorkerThreadProc proc, void* data) {
  if (proc) proc(data);
}

// The viewer hands each match to the handler as a selection of its own and
// destroys that selection once the handler returns.
QVX_exception_ QVX_TestSendFindText(QVX_FindTextHandler proc, QVX_Bool success, QVX_Int32 page,
                                    const double* quads, int quad_count, const char* unicode, void* data) {
  QVX_PDFViewSelection selection = nullptr;
  if (QVX_exception_ error = QVX_PDFViewSelectionCreate(&selection)) return error;
  if (QVX_exception_ error = QVX_TestSelectionFill(selection, page, quads, quad_count, unicode, -1, nullptr)) {
    QVX_PDFViewSelectionDestroy(selection);
    return error;
  }
  if (proc) proc(success, selection, data);
  return QVX_PDFViewSelectionDestroy(selection);
}

void QVX_TestSendRemoveTile(QVX_RemoveTileProc proc, void* data, int canvas_number, QVX_Int64 cell_number,
                            int thumbnail_id, int level) {
  if (proc) proc(data, canvas_number, cell_number, thumbnail_id, level);
}

void QVX_TestSendPartDownloaded(QVX_PartDownloadedProc proc, int download_type, QVX_PDFDoc doc,
                                QVX_UInt32 page_num, QVX_UInt32 obj_num, const char* message, void* data) {
  if (proc) proc(download_type, doc, page_num, obj_num, message, data);
}

}  // extern "C"
