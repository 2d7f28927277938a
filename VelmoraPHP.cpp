// VelmoraPHP: the module entry, the function table and start-up.
#include <engine/zend_abi.h>

#include "binding/runtime/Declare.h"
#include "binding/runtime/Registry.h"
#include "binding/runtime/Runtime.h"

#include <cstring>
#include <vector>

// The classes in table order: the function table lists each class's functions
// in this order, and start-up registers each class's constants in this order.
//
// Fixed: the vector family comes first; among the classes that have constants
// the relative order is XPSOutputCommonOptions, ZVDOutputOptions, Proxy,
// WebPageSettings, ImageSettings, MonoImageSettings, BorderStyle, Filter,
// SDFDoc, Obj, SecurityHandler, PDFFunction, ColorSpace, Page, Field,
// Flattener, Annot, Markup, FileAttachment, Destination, Action, LineAnnot,
// FreeText, Link, PolyLine, RedactionAnnot, RubberStamp, Screen, Sound, Text,
// Widget, Context, OCMD, PDFACompliance, ContentItem, Convert, PathData, Font,
// Shading, PatternColor, GState, Image, Element, ElementWriter, PageLabel,
// PageSet, PDFDocViewPrefs, PDFDoc, the seven e_downloadedtype_ constants
// (Callback), PDFRasterizer, PDFDraw, Velmora, PDFView, PrinterMode, Stamper,
// TextExtractor, TextSearch; the two ownership functions stand last.
// Our choice: the classes without constants, placed by area beside their
// relatives (the core's plain structures and the geometric values with the
// common values, before the object layer).
// The vector family stands in the order VectorDouble, VectorObj, VectorPage,
// VectorUChar, VectorChar, VectorInt, VectorString, VectorRedaction,
// VectorQuadPoint; VectorRedaction joins with its element class. The
// iterators follow in the order GSChangesIterator, UInt32Iterator,
// PageIterator, FDFFieldIterator, FieldIterator, CharIterator.
#define VLM_CLASSES(X) \
  X(VectorDouble)      \
  X(VectorObj)         \
  X(VectorPage)        \
  X(VectorUChar)       \
  X(VectorChar)        \
  X(VectorInt)         \
  X(VectorString)      \
  X(VectorQuadPoint)   \
  X(GSChangesIterator) \
  X(UInt32Iterator)    \
  X(PageIterator)      \
  X(FDFFieldIterator)  \
  X(FieldIterator)     \
  X(CharIterator)      \
  X(QVX_matrix2d)      \
  X(QVX_rect)          \
  X(QVX_date)          \
  X(QVX_chardata)      \
  X(QVX_point)         \
  X(QVX_quadpoint)     \
  X(Point)             \
  X(Rect)              \
  X(QuadPoint)         \
  X(Date)              \
  X(Matrix2D)          \
  X(BorderStyle)       \
  X(Filter)            \
  X(FilterReader)      \
  X(FilterWriter)      \
  X(ASCII85Encode)     \
  X(FlateEncode)       \
  X(MappedFile)        \
  X(SDFDoc)            \
  X(Obj)               \
  X(DictIterator)      \
  X(ObjSet)            \
  X(NameTree)          \
  X(NumberTree)        \
  X(SecurityHandler)   \
  X(SignatureHandler)  \
  X(ColorPt)           \
  X(PDFFunction)       \
  X(ColorSpace)        \
  X(Page)              \
  X(Field)             \
  X(ViewChangeCollection) \
  X(FDFField)          \
  X(FDFDoc)            \
  X(FileSpec)          \
  X(Annot)             \
  X(Markup)            \
  X(Popup)             \
  X(FileAttachment)    \
  X(Destination)       \
  X(Action)            \
  X(LineAnnot)         \
  X(FreeText)          \
  X(Link)              \
  X(PolyLine)          \
  X(Polygon)           \
  X(Circle)            \
  X(Square)            \
  X(Watermark)         \
  X(Ink)               \
  X(Movie)             \
  X(RedactionAnnot)    \
  X(RubberStamp)       \
  X(Screen)            \
  X(Sound)             \
  X(Text)              \
  X(Widget)            \
  X(TextMarkup)        \
  X(HighlightAnnot)    \
  X(Underline)         \
  X(Squiggly)          \
  X(StrikeOut)         \
  X(Caret)             \
  X(Bookmark)          \
  X(Config)            \
  X(Group)             \
  X(Context)           \
  X(OCMD)              \
  X(PDFACompliance)    \
  X(STree)             \
  X(RoleMap)           \
  X(ClassMap)          \
  X(SElement)          \
  X(ContentItem)       \
  X(AttrObj)           \
  X(PathData)          \
  X(Font)              \
  X(Shading)           \
  X(PatternColor)      \
  X(GState)            \
  X(Image)             \
  X(Image2RGB)         \
  X(Image2RGBA)        \
  X(Element)           \
  X(ElementReader)     \
  X(ElementWriter)     \
  X(ElementBuilder)    \
  X(PageLabel)         \
  X(PageSet)           \
  X(PDFDocViewPrefs)   \
  X(PDFDoc)            \
  X(PDFDocInfo)        \
  X(Callback)          \
  X(PDFRasterizer)     \
  X(PDFDraw)           \
  X(Velmora)           \
  X(Selection)         \
  X(TextExtractor)     \
  X(Style)             \
  X(Word)              \
  X(Line)              \
  X(Highlights)        \
  X(Highlight)         \
  X(TextSearch)        \
  X(SearchResult)      \
  X(BitmapInfo)

namespace vlm {
#define VLM_DECLARE_BIND(Name) VLM_CLASS(Name);
VLM_CLASSES(VLM_DECLARE_BIND)
#undef VLM_DECLARE_BIND

namespace {

struct Constant {
  const char* name;
  long value;
};

class Tables : public ClassSink {
 public:
  void add(const zend_function_entry& entry) override { functions.push_back(entry); }
  void constant(const char* name, long value) override { constants.push_back({name, value}); }

  std::vector<zend_function_entry> functions;
  std::vector<Constant> constants;
};

// The resource record of the module behind a resource value, or null when the
// value is no live resource of one of the module's types.
swig_object_wrapper* own_record(zval* z) {
  zval* resource = resource_value(z);
  if (!resource) return nullptr;
  int list_id = -1;
  void* record = _zend_list_find(static_cast<int>(resource->value.lval), &list_id);
  const char* type_name = zend_rsrc_list_get_rsrc_type(static_cast<int>(resource->value.lval));
  if (!record || list_id == -1 || !type_name) return nullptr;
  if (!SWIG_MangledTypeQueryModule(&swig_module, swig_module.next, type_name)) return nullptr;
  return static_cast<swig_object_wrapper*>(record);
}

void _wrap_swig_VelmoraPHP_alter_newobject(INTERNAL_FUNCTION_PARAMETERS) {
  (void)return_value_ptr;
  (void)this_ptr;
  (void)return_value_used;
  zval** args[2];
  SWIG_ResetError();
  if (ht != 2 || _zend_get_parameters_array_ex(2, args) != SUCCESS) {
    zend_wrong_param_count();
    return;
  }
  const bool flag = zval_is_true(*args[1]) != 0;
  if (swig_object_wrapper* record = own_record(*args[0])) {
    // A resource that points into another object never deletes that memory,
    // nor does one whose object is gone.
    if (!(flag && (borrows_interior(record) || !record->ptr))) record->newobject = flag ? 1 : 0;
  }
  ret_null(return_value);
}

void _wrap_swig_VelmoraPHP_get_newobject(INTERNAL_FUNCTION_PARAMETERS) {
  (void)return_value_ptr;
  (void)this_ptr;
  (void)return_value_used;
  zval** args[1];
  SWIG_ResetError();
  if (ht != 1 || _zend_get_parameters_array_ex(1, args) != SUCCESS) {
    zend_wrong_param_count();
    return;
  }
  if (swig_object_wrapper* record = own_record(*args[0]))
    ret_long(return_value, record->newobject);
  else
    ret_null(return_value);
}

Tables& tables() {
  static Tables built = [] {
    Tables t;
#define VLM_CALL_BIND(Name) vlm_bind_##Name(t);
    VLM_CLASSES(VLM_CALL_BIND)
#undef VLM_CALL_BIND
    t.functions.push_back(
        {"swig_VelmoraPHP_alter_newobject", _wrap_swig_VelmoraPHP_alter_newobject, nullptr, 0xFFFFFFFFu, 0});
    t.functions.push_back(
        {"swig_VelmoraPHP_get_newobject", _wrap_swig_VelmoraPHP_get_newobject, nullptr, 0xFFFFFFFFu, 0});
    t.functions.push_back({nullptr, nullptr, nullptr, 0, 0});
    return t;
  }();
  return built;
}

}  // namespace
}  // namespace vlm

extern "C" {

const zend_function_entry* VelmoraPHP_functions = nullptr;

static int zm_startup_VelmoraPHP(int type, int module_number) {
  (void)type;
  using namespace vlm;
  SWIG_InitializeModule(nullptr);
  VelmoraPHP_init_globals(&VelmoraPHP_globals);
  for (int slot = 0; slot < kTypeCount; ++slot) {
    le_swig_[slot] = zend_register_list_destructors_ex(resource_destructor(static_cast<Ty>(slot)), nullptr,
                                                       swig_types[slot]->name, module_number);
    SWIG_TypeClientData(swig_types[slot], &le_swig_[slot]);
  }
  find_exact_types();
  compiler_globals.active_class_entry = nullptr;
  for (const Constant& constant : tables().constants)
    zend_register_long_constant(constant.name, static_cast<unsigned int>(std::strlen(constant.name) + 1),
                                constant.value, CONST_CS | CONST_PERSISTENT, module_number);
  return SUCCESS;
}

static int zm_shutdown_VelmoraPHP(int, int) { return SUCCESS; }
static int zm_activate_VelmoraPHP(int, int) { return SUCCESS; }
static int zm_deactivate_VelmoraPHP(int, int) { return SUCCESS; }
static void zm_info_VelmoraPHP(zend_module_entry*) {}

zend_module_entry VelmoraPHP_module_entry = {
    sizeof(zend_module_entry),
    ZEND_MODULE_API_NO,
    0,
    0,
    nullptr,
    nullptr,
    "VelmoraPHP",
    nullptr,
    zm_startup_VelmoraPHP,
    zm_shutdown_VelmoraPHP,
    zm_activate_VelmoraPHP,
    zm_deactivate_VelmoraPHP,
    zm_info_VelmoraPHP,
    nullptr,
    0,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    0,
    0,
    nullptr,
    0,
    ZEND_MODULE_BUILD_ID,
};

__attribute__((visibility("default"))) zend_module_entry* get_module(void) {
  VelmoraPHP_functions = vlm::tables().functions.data();
  VelmoraPHP_module_entry.functions = VelmoraPHP_functions;
  return &VelmoraPHP_module_entry;
}

}  // extern "C"
