// korvane::Velmora: the library-wide class. Static operations only, each one
// call into the core; the settings live in the core library.
#pragma once

#include "Headers/Common/Exception.h"
#include "Headers/Common/UString.h"

namespace korvane {

// Gives C++ callers the core's global settings and queries, with errors as exceptions and
// out-parameters as return values. Check throws on a core error before a result is read, so a
// returned value comes from a call that succeeded; the setters that discard the core's result are
// the exception. The class holds no data, so a change made through it applies to every caller.
class Velmora {
 public:
  // Statuses of ConnectToCloud.
  enum {
    STATUS_ERR = 0,
    STATUS_OK = 1,
    STATUS_NETWORK_ERR = 2,
    STATUS_BAD_CREDENTIALS = 3,
    STATUS_SERVICE_DOWN = 4,
    STATUS_INVALID_OPERATION = 5,
    // Counts the statuses above, 0 to 5, and is no status itself; a status added before it must
    // raise it.
    STATUS_NUM = 6,
  };
  // With int as the fixed underlying type, any int cast to this enumeration is a valid value and
  // reaches the core unchanged.
  enum CMSType : int { e_lcms = 0, e_icm = 1, e_no_cms = 2 };
  // Flate compression levels on the zlib scale; any level passes unchanged.
  enum { e_Z_DEFAULT_COMPRESSION = -1, e_Z_NO_COMPRESSION = 0, e_Z_BEST_SPEED = 1, e_Z_BEST_COMPRESSION = 9 };
  enum CharacterOrdering : int { e_Identity = 0, e_Japan1 = 1, e_Japan2 = 2, e_GB1 = 3, e_CNS1 = 4, e_Korea1 = 5 };
  // Numbers rise with severity, from Debug at 0 to Fatal at 5. Off is -1, below Debug, so a
  // numeric comparison has to treat it separately.
  enum _LogLevel : int {
    e_LogLevel_Off = -1,
    e_LogLevel_Fatal = 5,
    e_LogLevel_Error = 4,
    e_LogLevel_Warning = 3,
    e_LogLevel_Info = 2,
    e_LogLevel_Trace = 1,
    e_LogLevel_Debug = 0,
  };

  static void Initialize() { Check(QVX_VelmoraInitialize()); }
  static void EnableJavaScript(bool enable) { Check(QVX_VelmoraEnableJavaScript(enable ? 1 : 0)); }
  static bool IsJavaScriptEnabled() {
    QVX_Bool flag = 0;
    Check(QVX_VelmoraIsJavaScriptEnabled(&flag));
    return flag != 0;
  }
  // The credentials go to the core call and nowhere else.
  static int ConnectToCloud(const char* user_name, const char* password, bool flag = false) {
    QVX_Int32 status = 0;
    Check(QVX_VelmoraConnectToCloudEx(user_name, password, flag ? 1 : 0, &status));
    // Failure has two forms here: an error of the call throws, while a refused connection comes
    // back as a status other than STATUS_OK.
    return status;
  }
  static bool SetResourcesPath(const UString& path) {
    QVX_Bool flag = 0;
    Check(QVX_VelmoraSetResourcesPath(path.mp_string, &flag));
    return flag != 0;
  }
  static UString GetResourcesPath() {
    QVX_UString handle = nullptr;
    Check(QVX_VelmoraGetResourcesPath(&handle));
    // Reached only after Check passes, so a failed call never wraps the null handle.
    return UString(handle);
  }
  static void SetColorManagement(CMSType type = e_lcms) { Check(QVX_VelmoraSetColorManagement(type)); }
  static void SetDefaultDeviceCMYKProfile(const UString& path) {
    Check(QVX_VelmoraSetDefaultDeviceCMYKProfile(path.mp_string));
  }
  static void SetDefaultDeviceRGBProfile(const UString& path) {
    Check(QVX_VelmoraSetDefaultDeviceRGBProfile(path.mp_string));
  }
  static void SetDefaultDiskCachingEnabled(bool enable) {
    Check(QVX_VelmoraSetDefaultDiskCachingEnabled(enable ? 1 : 0));
  }
  static void SetDefaultFlateCompressionLevel(int level) { Check(QVX_VelmoraSetDefaultFlateCompressionLevel(level)); }
  static void SetViewerCache(QVX_UInt64 size, bool on_disk) { Check(QVX_VelmoraSetViewerCache(size, on_disk ? 1 : 0)); }
  static bool AddFontSubst(const char* font_name, const UString& font_path) {
    QVX_Bool flag = 0;
    Check(QVX_VelmoraAddFontSubstFromName(font_name, font_path.mp_string, &flag));
    return flag != 0;
  }
  // An int does not convert to the enumeration, and a literal 0 would select the overload above as
  // a null font name; pass e_Identity instead.
  static bool AddFontSubst(CharacterOrdering ordering, const UString& font_path) {
    QVX_Bool flag = 0;
    Check(QVX_VelmoraAddFontSubst(ordering, font_path.mp_string, &flag));
    return flag != 0;
  }
  // These three ignore what the core reports: callers rely on them never failing.
  static void SetTempPath(const UString& path) { (void)QVX_VelmoraSetTempPath(path.mp_string); }
  static void SetPersistentCachePath(const UString& path) { (void)QVX_VelmoraSetPersistentCachePath(path.mp_string); }
  static double GetVersion() {
    double version = 0;
    Check(QVX_VelmoraGetVersion(&version));
    return version;
  }
  // Calling this without an argument sets level 5, Fatal; it does not keep the current level.
  static void SetLogLevel(_LogLevel level = e_LogLevel_Fatal) { (void)QVX_VelmoraSetLogLevel(level); }
};

}  // namespace korvane
