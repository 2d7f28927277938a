// korvane::Velmora: initialising and configuring the core library.
#include "Headers/Velmora.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::Velmora;

namespace {
// Paths refuse zero bytes (Path); the other texts are cut at the first one.
bool set_resources_path(Path path) { return Velmora::SetResourcesPath(path); }
// The Path parameter is what brings the zero-byte check, so the table below must name this wrapper
// and not the core function.
void set_cmyk_profile(Path path) { Velmora::SetDefaultDeviceCMYKProfile(path); }
void set_rgb_profile(Path path) { Velmora::SetDefaultDeviceRGBProfile(path); }
// This form picks the substitute font by character ordering, the next one by font name; both hand
// the path on unchanged.
bool add_font_subst_ordering(Velmora::CharacterOrdering ordering, Path path) {
  return Velmora::AddFontSubst(ordering, path);
}
// The two texts are treated differently: a name of "Ab", a zero byte and "c" arrives as "Ab",
// while a path holding a zero byte is refused.
bool add_font_subst_name(const char* name, Path path) { return Velmora::AddFontSubst(name, path); }
void set_temp_path(Path path) { Velmora::SetTempPath(path); }
void set_persistent_cache_path(Path path) { Velmora::SetPersistentCachePath(path); }

// The shorter forms of the overloaded functions.
int connect_to_cloud(const char* user_name, const char* password) {
  // Leaves the third argument out, so the core's own choice for it applies and isn't repeated
  // here.
  return Velmora::ConnectToCloud(user_name, password);
}
int connect_to_cloud_flag(const char* user_name, const char* password, bool flag) {
  return Velmora::ConnectToCloud(user_name, password, flag);
}
// Default arguments are not part of a function pointer's type, so a pointer to the core function
// could not be called with no argument. The wrapper makes that short call itself, and a changed
// default in the header is picked up on rebuild.
void set_color_management_default() { Velmora::SetColorManagement(); }
void set_color_management(Velmora::CMSType type) { Velmora::SetColorManagement(type); }
void set_log_level_default() { Velmora::SetLogLevel(); }
void set_log_level(Velmora::_LogLevel level) { Velmora::SetLogLevel(level); }
}  // namespace

// Fills the class's table: functions first, then constants, then the release of its resources. The
// quoted names are what scripts call, so renaming a C++ wrapper is harmless but changing a string
// breaks scripts.
VLM_CLASS(Velmora) {
  // There is one form, yet it goes through the dispatcher, so the arguments are matched against
  // that form before the core is called.
  c.add(overloaded<"Velmora_Initialize", Function<&Velmora::Initialize>>());
  c.add(function<"Velmora_EnableJavaScript", &Velmora::EnableJavaScript>());
  c.add(function<"Velmora_IsJavaScriptEnabled", &Velmora::IsJavaScriptEnabled>());
  // The setter goes through its Path wrapper; the getter takes no path and is bound to the core
  // directly.
  c.add(function<"Velmora_SetResourcesPath", &set_resources_path>());
  c.add(function<"Velmora_GetResourcesPath", &Velmora::GetResourcesPath>());
  c.add(function<"Velmora_GetVersion", &Velmora::GetVersion>());
  // The number of arguments tells these forms apart: two reach connect_to_cloud, three reach
  // connect_to_cloud_flag.
  c.add(overloaded<"Velmora_ConnectToCloud", Function<&connect_to_cloud>, Function<&connect_to_cloud_flag>>());
  c.add(overloaded<"Velmora_SetColorManagement", Function<&set_color_management_default>,
                   Function<&set_color_management>>());
  c.add(function<"Velmora_SetDefaultDeviceCMYKProfile", &set_cmyk_profile>());
  c.add(function<"Velmora_SetDefaultDeviceRGBProfile", &set_rgb_profile>());
  c.add(function<"Velmora_SetDefaultDiskCachingEnabled", &Velmora::SetDefaultDiskCachingEnabled>());
  c.add(function<"Velmora_SetDefaultFlateCompressionLevel", &Velmora::SetDefaultFlateCompressionLevel>());
  c.add(function<"Velmora_SetViewerCache", &Velmora::SetViewerCache>());
  // Both forms take two arguments, so the type of the first decides: an integer such as
  // Velmora_e_Japan1 goes to the ordering form, a string such as "MyFont" to the name form.
  c.add(overloaded<"Velmora_AddFontSubst", Function<&add_font_subst_ordering>, Function<&add_font_subst_name>>());
  c.add(function<"Velmora_SetTempPath", &set_temp_path>());
  c.add(function<"Velmora_SetPersistentCachePath", &set_persistent_cache_path>());
  c.add(overloaded<"Velmora_SetLogLevel", Function<&set_log_level_default>, Function<&set_log_level>>());
  // None of the entries above takes an object, so scripts can call them without making one first.
  c.add(flat<"new_Velmora", Ctor<Velmora>>());

  // The values are read from the core's enumerators, so they follow its header on rebuild; only
  // the names are written out by hand.
  c.constant("Velmora_STATUS_ERR", Velmora::STATUS_ERR);
  c.constant("Velmora_STATUS_OK", Velmora::STATUS_OK);
  c.constant("Velmora_STATUS_NETWORK_ERR", Velmora::STATUS_NETWORK_ERR);
  c.constant("Velmora_STATUS_BAD_CREDENTIALS", Velmora::STATUS_BAD_CREDENTIALS);
  c.constant("Velmora_STATUS_SERVICE_DOWN", Velmora::STATUS_SERVICE_DOWN);
  c.constant("Velmora_STATUS_INVALID_OPERATION", Velmora::STATUS_INVALID_OPERATION);
  c.constant("Velmora_STATUS_NUM", Velmora::STATUS_NUM);
  c.constant("Velmora_e_lcms", Velmora::e_lcms);
  c.constant("Velmora_e_icm", Velmora::e_icm);
  c.constant("Velmora_e_no_cms", Velmora::e_no_cms);
  c.constant("Velmora_e_Z_DEFAULT_COMPRESSION", Velmora::e_Z_DEFAULT_COMPRESSION);
  c.constant("Velmora_e_Z_NO_COMPRESSION", Velmora::e_Z_NO_COMPRESSION);
  c.constant("Velmora_e_Z_BEST_SPEED", Velmora::e_Z_BEST_SPEED);
  c.constant("Velmora_e_Z_BEST_COMPRESSION", Velmora::e_Z_BEST_COMPRESSION);
  c.constant("Velmora_e_Identity", Velmora::e_Identity);
  c.constant("Velmora_e_Japan1", Velmora::e_Japan1);
  c.constant("Velmora_e_Japan2", Velmora::e_Japan2);
  c.constant("Velmora_e_GB1", Velmora::e_GB1);
  c.constant("Velmora_e_CNS1", Velmora::e_CNS1);
  c.constant("Velmora_e_Korea1", Velmora::e_Korea1);
  c.constant("Velmora_e_LogLevel_Off", Velmora::e_LogLevel_Off);
  c.constant("Velmora_e_LogLevel_Fatal", Velmora::e_LogLevel_Fatal);
  c.constant("Velmora_e_LogLevel_Error", Velmora::e_LogLevel_Error);
  c.constant("Velmora_e_LogLevel_Warning", Velmora::e_LogLevel_Warning);
  c.constant("Velmora_e_LogLevel_Info", Velmora::e_LogLevel_Info);
  c.constant("Velmora_e_LogLevel_Trace", Velmora::e_LogLevel_Trace);
  c.constant("Velmora_e_LogLevel_Debug", Velmora::e_LogLevel_Debug);
  c.deletes<Velmora>();
}

}  // namespace vlm
