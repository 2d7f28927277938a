// Library-wide settings: kept in one process-wide record, read back by the
// few getters and by the test interface. Nothing here reaches the file system
// or the network.
#include <mutex>
#include <string>
#include <vector>

#include "Call.h"
#include "Filters.h"
#include "LibrarySettings.h"
#include "QVX.h"
#include "QVX_test.h"
#include "Strings.h"
#include "Text.h"

namespace qvx {
namespace {

// One font replacement, entered either by name or by character ordering. Read by_name to tell the
// two apart, not ordering: QVX_VelmoraAddFontSubst stores whatever number it is given, which can
// also be -1.
struct FontSubst {
  int ordering = -1;  // -1: by name
  bool by_name = false;
  std::string name;
  std::string path;
};

// The member initializers are the library's defaults, and QVX_TestLibraryReset returns to them by
// assigning a fresh Settings. A new setting therefore needs its default here, and a line in
// QVX_TestLibraryState if tests are to see it.
struct Settings {
  int initialize_calls = 0;
  bool javascript = true;
  int color_management = 0;
  bool disk_caching = true;
  QVX_Int32 flate_level = -1;
  QVX_UInt64 viewer_cache_size = 0;
  bool viewer_cache_on_disk = false;
  int log_level = 5;
  int cloud_attempts = 0;
  bool last_cloud_flag = false;
  std::u16string resources_path;
  std::string temp_path, persistent_cache_path, cmyk_profile, rgb_profile;
  std::vector<FontSubst> fonts;
};

// Guards both Current() and Shown(). It is not recursive, so code that holds it must not call
// ResourcesPath, FontSubstitute or filters::DefaultFlateLevel, which lock it themselves.
std::mutex g_mutex;

// Built on first use, so no setting call depends on QVX_VelmoraInitialize having run. The
// reference is unguarded: callers take g_mutex first and hold it for as long as they use the
// record.
Settings& Current() {
  static Settings* settings = new Settings();  // outlives every static destructor
  return *settings;
}

// Copies handed out by the test interface.
struct Snapshot {
  std::string resources_path;
  std::string temp_path, persistent_cache_path, cmyk_profile, rgb_profile;
  FontSubst font;
};
// Keeps alive the strings whose c_str() pointers the test calls hand out, so those pointers
// outlast the lock. The next call that fills the same members invalidates them.
Snapshot& Shown() {
  static Snapshot* shown = new Snapshot();
  return *shown;
}

// A string argument as the log records it; nothing for a handle that does
// not resolve (the call then fails on it).
LogText Logged(QVX_UString str) {
  // Logged runs while the arguments of Call are evaluated, before Call itself is entered. A
  // Failure let through here would leave the extern "C" function instead of being raised inside
  // the call's body.
  try {
    const std::u16string& units = StringUnits(str);
    return LogText::Units(reinterpret_cast<const QVX_Unicode*>(units.data()), static_cast<long long>(units.size()));
  } catch (const Failure&) {
    return LogText(nullptr);
  }
}

// Setters convert before they lock, so a handle that does not resolve fails with the settings
// unchanged, and the mutex is held only for the move into the record.
std::string Utf8Of(QVX_UString str) { return text::ToUtf8(StringUnits(str)); }

// Callers resolve their result pointer through this before they lock or change a setting, so a
// call refused here leaves the record as it was.
template <class T>
T& Out(T* pointer) {
  return Required(pointer, "null result pointer");
}

}  // namespace

// Returns a converted copy made under the lock, which stays valid when another thread sets a new
// path. Empty until a path has been set.
std::string ResourcesPath() {
  std::lock_guard lock(g_mutex);
  return text::ToUtf8(Current().resources_path);
}

// The match is exact, including case, and entries made by ordering are passed over. An empty
// result can only mean "no substitute", because entries with an empty path are never stored.
std::string FontSubstitute(std::string_view name) {
  std::lock_guard lock(g_mutex);
  const auto& fonts = Current().fonts;
  // Walks from the newest entry back, so a later substitution overrides an earlier one: after
  // "Sans" to a.ttf and then "Sans" to b.ttf, the result is b.ttf, though both stay in the list.
  for (auto it = fonts.rbegin(); it != fonts.rend(); ++it)
    if (it->by_name && it->name == name) return it->path;
  return {};
}

// The Flate encoders' level -1.
QVX_Int32 filters::DefaultFlateLevel() {
  std::lock_guard lock(g_mutex);
  return Current().flate_level;
}

}  // namespace qvx

using qvx::Current;
using qvx::Failure;
using qvx::LogText;

extern "C" {

QVX_exception_ QVX_VelmoraInitialize(void) {
  return qvx::Call(__func__, {}, [&] {
    std::lock_guard lock(qvx::g_mutex);
    // Only the count changes; repeated calls are harmless to the other settings.
    ++Current().initialize_calls;
  });
}

QVX_exception_ QVX_VelmoraEnableJavaScript(QVX_Bool enable) {
  return qvx::Call(__func__, {}, [&] {
    std::lock_guard lock(qvx::g_mutex);
    Current().javascript = enable != 0;
  });
}

QVX_exception_ QVX_VelmoraIsJavaScriptEnabled(QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = qvx::Out(result);
    std::lock_guard lock(qvx::g_mutex);
    out = Current().javascript ? 1 : 0;
  });
}

// The credentials are neither logged nor kept: the call is marked secret and
// only the attempt and its flag are counted.
QVX_exception_ QVX_VelmoraConnectToCloudEx(const char* user_name, const char* password, QVX_Bool flag,
                                           QVX_Int32* status) {
  return qvx::Call(__func__, qvx::kSecret, {}, [&] {
    QVX_Int32& out = qvx::Out(status);
    // Checked before the counters, so a call with a null argument is not counted as an attempt.
    // Empty strings pass.
    if (user_name == nullptr || password == nullptr) throw Failure{"null user name or password"};
    std::lock_guard lock(qvx::g_mutex);
    ++Current().cloud_attempts;
    Current().last_cloud_flag = flag != 0;
    out = 2;  // no network here
  });
}

QVX_exception_ QVX_VelmoraSetResourcesPath(QVX_UString path, QVX_Bool* result) {
  return qvx::Call(__func__, {qvx::Logged(path)}, [&] {
    QVX_Bool& out = qvx::Out(result);
    const std::u16string& units = qvx::StringUnits(path);
    std::lock_guard lock(qvx::g_mutex);
    // An empty path is not a failure here: the call succeeds, reports 0 and keeps the earlier
    // path. The temporary and cache path setters throw instead.
    if (units.empty()) {
      out = 0;
      return;
    }
    Current().resources_path = units;
    out = 1;
  });
}

QVX_exception_ QVX_VelmoraGetResourcesPath(QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString& out = qvx::Out(result);
    std::u16string units;
    {
      // The inner scope ends the lock once the path is copied, so the new string handle is created
      // without holding the mutex.
      std::lock_guard lock(qvx::g_mutex);
      units = Current().resources_path;
    }
    out = qvx::NewString(std::move(units));
  });
}

QVX_exception_ QVX_VelmoraSetColorManagement(int type) {
  return qvx::Call(__func__, {}, [&] {
    std::lock_guard lock(qvx::g_mutex);
    Current().color_management = type;
  });
}

QVX_exception_ QVX_VelmoraSetDefaultDeviceCMYKProfile(QVX_UString path) {
  return qvx::Call(__func__, {qvx::Logged(path)}, [&] {
    // An empty path is accepted and clears the profile set before; the RGB setter does the same.
    std::string text = qvx::Utf8Of(path);
    std::lock_guard lock(qvx::g_mutex);
    Current().cmyk_profile = std::move(text);
  });
}

QVX_exception_ QVX_VelmoraSetDefaultDeviceRGBProfile(QVX_UString path) {
  return qvx::Call(__func__, {qvx::Logged(path)}, [&] {
    std::string text = qvx::Utf8Of(path);
    std::lock_guard lock(qvx::g_mutex);
    Current().rgb_profile = std::move(text);
  });
}

QVX_exception_ QVX_VelmoraSetDefaultDiskCachingEnabled(QVX_Bool enable) {
  return qvx::Call(__func__, {}, [&] {
    std::lock_guard lock(qvx::g_mutex);
    Current().disk_caching = enable != 0;
  });
}

QVX_exception_ QVX_VelmoraSetDefaultFlateCompressionLevel(QVX_Int32 level) {
  return qvx::Call(__func__, {}, [&] {
    std::lock_guard lock(qvx::g_mutex);
    // Encoders pick this up through filters::DefaultFlateLevel, so a change shows from its next
    // call on.
    Current().flate_level = level;
  });
}

QVX_exception_ QVX_VelmoraSetViewerCache(QVX_UInt64 size, QVX_Bool on_disk) {
  return qvx::Call(__func__, {}, [&] {
    std::lock_guard lock(qvx::g_mutex);
    // Size and place change under one lock, so no reader sees the new size with the old place.
    Current().viewer_cache_size = size;
    Current().viewer_cache_on_disk = on_disk != 0;
  });
}

QVX_exception_ QVX_VelmoraAddFontSubstFromName(const char* font_name, QVX_UString font_path, QVX_Bool* result) {
  return qvx::Call(__func__, {LogText(font_name), qvx::Logged(font_path)}, [&] {
    QVX_Bool& out = qvx::Out(result);
    std::string path = qvx::Utf8Of(font_path);
    // Set before the checks so that a refused name or path reports 0. An unresolved path handle
    // has already thrown above, leaving the result untouched.
    out = 0;
    if (font_name == nullptr || *font_name == 0 || path.empty()) return;
    std::lock_guard lock(qvx::g_mutex);
    // Appended without looking for an earlier entry of that name; FontSubstitute's backward search
    // settles duplicates.
    Current().fonts.push_back({-1, true, font_name, std::move(path)});
    out = 1;
  });
}

QVX_exception_ QVX_VelmoraAddFontSubst(int ordering, QVX_UString font_path, QVX_Bool* result) {
  return qvx::Call(__func__, {qvx::Logged(font_path)}, [&] {
    QVX_Bool& out = qvx::Out(result);
    std::string path = qvx::Utf8Of(font_path);
    out = 0;
    if (path.empty()) return;
    std::lock_guard lock(qvx::g_mutex);
    // FontSubstitute never returns this entry, as by_name is false; it is read back by index
    // through QVX_TestLibraryFontSubst.
    Current().fonts.push_back({ordering, false, {}, std::move(path)});
    out = 1;
  });
}

QVX_exception_ QVX_VelmoraSetTempPath(QVX_UString path) {
  return qvx::Call(__func__, {qvx::Logged(path)}, [&] {
    std::string text = qvx::Utf8Of(path);
    // Thrown before the assignment, so the earlier path stays in force.
    if (text.empty()) throw Failure{"path is empty"};
    std::lock_guard lock(qvx::g_mutex);
    Current().temp_path = std::move(text);
  });
}

QVX_exception_ QVX_VelmoraSetPersistentCachePath(QVX_UString path) {
  return qvx::Call(__func__, {qvx::Logged(path)}, [&] {
    std::string text = qvx::Utf8Of(path);
    if (text.empty()) throw Failure{"path is empty"};
    std::lock_guard lock(qvx::g_mutex);
    Current().persistent_cache_path = std::move(text);
  });
}

QVX_exception_ QVX_VelmoraGetVersion(double* result) {
  return qvx::Call(__func__, {}, [&] { qvx::Out(result) = QVX_LIBRARY_VERSION; });
}

QVX_exception_ QVX_VelmoraSetLogLevel(int level) {
  return qvx::Call(__func__, {}, [&] {
    std::lock_guard lock(qvx::g_mutex);
    Current().log_level = level;
  });
}

// ---- Test only ----

void QVX_TestLibraryState(QVX_TestLibrarySettings* out) {
  if (out == nullptr) return;
  std::lock_guard lock(qvx::g_mutex);
  const qvx::Settings& s = Current();
  qvx::Snapshot& shown = qvx::Shown();
  // The strings are copied so that the pointers given out below survive later setters and a reset,
  // until the next call here overwrites them.
  shown.resources_path = qvx::text::ToUtf8(s.resources_path);
  shown.temp_path = s.temp_path;
  shown.persistent_cache_path = s.persistent_cache_path;
  shown.cmyk_profile = s.cmyk_profile;
  shown.rgb_profile = s.rgb_profile;
  *out = QVX_TestLibrarySettings{};
  out->initialize_calls = s.initialize_calls;
  out->javascript = s.javascript ? 1 : 0;
  out->color_management = s.color_management;
  out->disk_caching = s.disk_caching ? 1 : 0;
  out->flate_level = s.flate_level;
  out->viewer_cache_size = s.viewer_cache_size;
  out->viewer_cache_on_disk = s.viewer_cache_on_disk ? 1 : 0;
  out->log_level = s.log_level;
  out->font_substitutions = static_cast<int>(s.fonts.size());
  out->cloud_attempts = s.cloud_attempts;
  out->last_cloud_flag = s.last_cloud_flag ? 1 : 0;
  // Taken only after the copies above are complete, since assigning to a string can move its
  // buffer. The library keeps ownership; the caller must not free them.
  out->resources_path = shown.resources_path.c_str();
  out->temp_path = shown.temp_path.c_str();
  out->persistent_cache_path = shown.persistent_cache_path.c_str();
  out->cmyk_profile = shown.cmyk_profile.c_str();
  out->rgb_profile = shown.rgb_profile.c_str();
}

QVX_Bool QVX_TestLibraryFontSubst(int index, int* ordering, const char** name, const char** path) {
  std::lock_guard lock(qvx::g_mutex);
  const auto& fonts = Current().fonts;
  // Index 0 is the oldest entry. Out of range, the outputs are left untouched.
  if (index < 0 || static_cast<std::size_t>(index) >= fonts.size()) return 0;
  qvx::FontSubst& shown = qvx::Shown().font;
  shown = fonts[static_cast<std::size_t>(index)];
  if (ordering) *ordering = shown.ordering;
  // A null name marks an entry made by ordering.
  if (name) *name = shown.by_name ? shown.name.c_str() : nullptr;
  if (path) *path = shown.path.c_str();
  return 1;
}

void QVX_TestLibraryReset(void) {
  std::lock_guard lock(qvx::g_mutex);
  // Also empties the font list and zeroes the call counters. Shown() is left alone, so pointers
  // handed out earlier remain readable.
  Current() = qvx::Settings{};
}

}  // extern "C"
