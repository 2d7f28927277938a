// Documents against qpdf's own library, in the same run, on a 1,000-page
// document that qpdf makes here:
//   1. open, read every object, save in full (aim: at most 1.2 x qpdf);
//   2. open and read the objects of one page (aim: at most 1.3 x qpdf).
// Ours and qpdf take turns round by round; each figure is the median of the
// rounds' ratios of our time over qpdf's.
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "QVX.h"
#include "Rounds.h"
#include "SampleDocument.h"

namespace {

// A null exception means success. Anything else prints its message and ends the process, so
// results are used only after a call that worked.
void Check(QVX_exception_ e) {
  if (e) {
    std::fprintf(stderr, "core error: %s\n", QVX_GetMessage(e));
    std::exit(1);
  }
}

// The document belongs to the caller, who releases it with QVX_SDFDocDestroy as both timed turns
// do.
QVX_SDFDoc Open(const std::string& bytes) {
  QVX_SDFDoc doc = nullptr;
  Check(QVX_SDFDocCreateFromMemoryBuffer(reinterpret_cast<const QVX_UChar*>(bytes.data()), bytes.size(), &doc));
  return doc;
}

// Walks what an object reaches through the flat interface.
void Walk(QVX_Obj top, std::set<unsigned>& seen) {
  // An explicit stack takes the place of recursion, so deep nesting cannot exhaust the call stack.
  std::vector<QVX_Obj> pending{top};
  while (!pending.empty()) {
    QVX_Obj obj = pending.back();
    pending.pop_back();
    QVX_ObjType type;
    Check(QVX_ObjGetType(obj, &type));
    QVX_Bool indirect = 0;
    QVX_ObjIsIndirect(obj, &indirect);
    if (indirect) {
      QVX_UInt32 n = 0;
      QVX_ObjGetObjNum(obj, &n);
      // Only indirect objects have a number to remember. Skipping those already seen reads shared
      // ones, such as the font, once and ends the walk where references form a cycle.
      if (!seen.insert(n).second) continue;
    }
    if (type == e_qvx_array) {
      QVX_Size size = 0;
      QVX_ObjSize(obj, &size);
      for (QVX_Size i = 0; i < size; ++i) {
        QVX_Obj item = nullptr;
        Check(QVX_ObjGetAt(obj, i, &item));
        pending.push_back(item);
      }
    } else if (type == e_qvx_dict || type == e_qvx_stream) {
      QVX_DictIterator it = nullptr;
      Check(QVX_ObjGetDictIterator(obj, &it));
      // The comma expression first lets HasNext fill in more, then tests it, so the initial 0 is
      // never the value tested.
      for (QVX_Bool more = 0; QVX_DictIteratorHasNext(it, &more), more; QVX_DictIteratorNext(it)) {
        QVX_Obj key = nullptr, value = nullptr;
        QVX_DictIteratorKey(it, &key);
        const char* name = nullptr;
        QVX_ObjGetName(key, &name);
        // Following it would lead from the page to the page tree and through /Kids to all 1,000
        // pages. Names come without the slash here, whereas QpdfWalk compares with "/Parent".
        if (std::string(name) == "Parent") continue;  // the page, not the whole tree
        QVX_DictIteratorValue(it, &value);
        pending.push_back(value);
      }
      QVX_DictIteratorDestroy(it);
    }
  }
}

// The same walk as Walk with qpdf's handles, including the skipped parent. Seen objects are keyed
// by number and generation, and the set is local, so each call starts afresh.
void QpdfWalk(QPDFObjectHandle top) {
  std::set<QPDFObjGen> seen;
  std::vector<QPDFObjectHandle> pending{top};
  while (!pending.empty()) {
    QPDFObjectHandle obj = pending.back();
    pending.pop_back();
    if (obj.isIndirect() && !seen.insert(obj.getObjGen()).second) continue;
    if (obj.isArray()) {
      for (auto& item : obj.aitems()) pending.push_back(item);
    } else if (obj.isDictionary() || obj.isStream()) {
      QPDFObjectHandle dict = obj.isStream() ? obj.getDict() : obj;
      // qpdf leaves stream data in the file until asked, so the raw bytes are fetched explicitly,
      // without decoding.
      if (obj.isStream()) obj.getRawStreamData();
      for (auto& [key, value] : dict.ditems())
        if (key != "/Parent") pending.push_back(value);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool ours_only = bench::OursOnly(argc, argv);
  const std::string bytes = bench::MakeDocument(1000);
  const int rounds = 5;

  const bench::Turns all = bench::TakeTurns(rounds, [&] {
    QVX_SDFDoc doc = Open(bytes);
    QVX_UInt32 size = 0;
    Check(QVX_SDFDocXRefSize(doc, &size));
    // Object 0 heads the list of free entries and is no real object, so counting starts at 1. A
    // number may give a null object, hence the test before its type is asked.
    for (QVX_UInt32 n = 1; n < size; ++n) {
      QVX_Obj obj = nullptr;
      Check(QVX_SDFDocGetObj(doc, n, &obj));
      QVX_ObjType type;
      if (obj) Check(QVX_ObjGetType(obj, &type));
    }
    const QVX_UChar* out = nullptr;
    QVX_Size out_size = 0;
    Check(QVX_SDFDocSaveMemory(doc, &out, &out_size, 0, nullptr, "%PDF-1.7"));
    Check(QVX_SDFDocDestroy(doc));
  }, [&] {
    QPDF pdf;
    pdf.processMemoryFile("bench", bytes.data(), bytes.size());
    // The raw stream data is read here too, so this turn covers the stream bytes as well as the
    // objects.
    for (QPDFObjectHandle& obj : pdf.getAllObjects())
      if (obj.isStream()) obj.getRawStreamData();
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
    writer.getBufferSharedPointer();
  }, ours_only);

  // One page takes far less time than the whole document, so 20 rounds are run instead of 5 to
  // steady the median. Opening and destroying the document count in each turn.
  const bench::Turns one_page = bench::TakeTurns(rounds * 4, [&] {
    QVX_SDFDoc doc = Open(bytes);
    QVX_Obj trailer = nullptr, root = nullptr, pages = nullptr, kids = nullptr, page = nullptr;
    Check(QVX_SDFDocGetTrailer(doc, &trailer));
    Check(QVX_ObjFindObj(trailer, "Root", &root));
    Check(QVX_ObjFindObj(root, "Pages", &pages));
    Check(QVX_ObjFindObj(pages, "Kids", &kids));
    Check(QVX_ObjGetAt(kids, 0, &page));
    std::set<unsigned> seen;
    Walk(page, seen);
    Check(QVX_SDFDocDestroy(doc));
  }, [&] {
    QPDF pdf;
    pdf.processMemoryFile("bench", bytes.data(), bytes.size());
    // Goes straight to the first kid, as our side does. getAllPages would visit the whole page
    // tree and measure something else. The first kid is a page because addPage builds a flat tree
    // here.
    QpdfWalk(pdf.getRoot().getKey("/Pages").getKey("/Kids").getArrayItem(0));
  }, ours_only);

  std::printf("document: %zu bytes, 1000 pages\n", bytes.size());
  all.Print("open, read every object, full save", "1.2");
  one_page.Print("open, read one page's objects     ", "1.3");
  return 0;
}
