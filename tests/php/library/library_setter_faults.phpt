--TEST--
library-wide setters under a core fault: three return null silently, the others raise code -3; no setting changes
--INI--
velmora_host.test=1
--FILE--
<?php
velmora_initialize();
velmora_test_log_enable(true);
// Core function => the script call that reaches it.
$setters = [
    'QVX_VelmoraInitialize' => fn() => velmora_initialize(),
    'QVX_VelmoraEnableJavaScript' => fn() => velmora_enablejavascript(false),
    'QVX_VelmoraSetResourcesPath' => fn() => velmora_setresourcespath("/res"),
    'QVX_VelmoraSetColorManagement' => fn() => velmora_setcolormanagement(Velmora_e_icm),
    'QVX_VelmoraSetDefaultDeviceCMYKProfile' => fn() => velmora_setdefaultdevicecmykprofile("/c.icc"),
    'QVX_VelmoraSetDefaultDeviceRGBProfile' => fn() => velmora_setdefaultdevicergbprofile("/r.icc"),
    'QVX_VelmoraSetDefaultDiskCachingEnabled' => fn() => velmora_setdefaultdiskcachingenabled(false),
    'QVX_VelmoraSetDefaultFlateCompressionLevel' => fn() => velmora_setdefaultflatecompressionlevel(3),
    'QVX_VelmoraSetViewerCache' => fn() => velmora_setviewercache(64, true),
    'QVX_VelmoraAddFontSubst' => fn() => velmora_addfontsubst(Velmora_e_CNS1, "/f.ttf"),
    'QVX_VelmoraAddFontSubstFromName' => fn() => velmora_addfontsubst("Mono", "/m.ttf"),
    'QVX_VelmoraConnectToCloudEx' => fn() => velmora_connecttocloud("u", "p", true),
    'QVX_VelmoraSetTempPath' => fn() => velmora_settemppath("/tmp/x"),
    'QVX_VelmoraSetPersistentCachePath' => fn() => velmora_setpersistentcachepath("/cache/x"),
    'QVX_VelmoraSetLogLevel' => fn() => velmora_setloglevel(Velmora_e_LogLevel_Trace),
];
foreach ($setters as $function => $call) {
    $before = velmora_test_library_state();
    velmora_test_log_clear();
    var_dump(velmora_test_fail_next($function, "$function refused"));
    try {
        $result = $call();
        echo "$function: silent, result ", var_export($result, true);
    } catch (Exception $e) {
        printf("%s: %s (%d)", $function, $e->getMessage(), $e->getCode());
    }
    $failed = array_values(array_filter(velmora_test_log(), fn($entry) => $entry['function'] === $function));
    printf(", called %d, failed %s, fault left %d, settings %s\n", count($failed),
           var_export($failed[0]['failed'] ?? null, true), velmora_test_pending_faults(),
           velmora_test_library_state() === $before ? "unchanged" : "CHANGED");
}

echo "-- without a fault the same calls store their values\n";
foreach ($setters as $call) $call();
$state = velmora_test_library_state();
echo count($state['font_substitutions']), " font substitutions\n";
unset($state['font_substitutions']);
echo json_encode($state, JSON_UNESCAPED_SLASHES), "\n";
--EXPECT--
bool(true)
QVX_VelmoraInitialize: QVX_VelmoraInitialize refused (-3), called 1, failed true, fault left 0, settings unchanged
bool(true)
QVX_VelmoraEnableJavaScript: QVX_VelmoraEnableJavaScript refused (-3), called 1, failed true, fault left 0, settings unchanged
bool(true)
QVX_VelmoraSetResourcesPath: QVX_VelmoraSetResourcesPath refused (-3), called 1, failed true, fault left 0, settings unchanged
bool(true)
QVX_VelmoraSetColorManagement: QVX_VelmoraSetColorManagement refused (-3), called 1, failed true, fault left 0, settings unchanged
bool(true)
QVX_VelmoraSetDefaultDeviceCMYKProfile: QVX_VelmoraSetDefaultDeviceCMYKProfile refused (-3), called 1, failed true, fault left 0, settings unchanged
bool(true)
QVX_VelmoraSetDefaultDeviceRGBProfile: QVX_VelmoraSetDefaultDeviceRGBProfile refused (-3), called 1, failed true, fault left 0, settings unchanged
bool(true)
QVX_VelmoraSetDefaultDiskCachingEnabled: QVX_VelmoraSetDefaultDiskCachingEnabled refused (-3), called 1, failed true, fault left 0, settings unchanged
bool(true)
QVX_VelmoraSetDefaultFlateCompressionLevel: QVX_VelmoraSetDefaultFlateCompressionLevel refused (-3), called 1, failed true, fault left 0, settings unchanged
bool(true)
QVX_VelmoraSetViewerCache: QVX_VelmoraSetViewerCache refused (-3), called 1, failed true, fault left 0, settings unchanged
bool(true)
QVX_VelmoraAddFontSubst: QVX_VelmoraAddFontSubst refused (-3), called 1, failed true, fault left 0, settings unchanged
bool(true)
QVX_VelmoraAddFontSubstFromName: QVX_VelmoraAddFontSubstFromName refused (-3), called 1, failed true, fault left 0, settings unchanged
bool(true)
QVX_VelmoraConnectToCloudEx: QVX_VelmoraConnectToCloudEx refused (-3), called 1, failed true, fault left 0, settings unchanged
bool(true)
QVX_VelmoraSetTempPath: silent, result NULL, called 1, failed true, fault left 0, settings unchanged
bool(true)
QVX_VelmoraSetPersistentCachePath: silent, result NULL, called 1, failed true, fault left 0, settings unchanged
bool(true)
QVX_VelmoraSetLogLevel: silent, result NULL, called 1, failed true, fault left 0, settings unchanged
-- without a fault the same calls store their values
2 font substitutions
{"initialized":true,"initialize_calls":2,"javascript":false,"color_management":1,"disk_caching":false,"flate_level":3,"viewer_cache_size":64,"viewer_cache_on_disk":true,"log_level":1,"cloud_attempts":1,"last_cloud_flag":true,"resources_path":"/res","temp_path":"/tmp/x","persistent_cache_path":"/cache/x","cmyk_profile":"/c.icc","rgb_profile":"/r.icc"}
