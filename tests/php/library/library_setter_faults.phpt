--TEST--
library-wide setters under a core fault: three return null silently, the others raise code -3; no setting changes
--INI--
velmora_host.test=1
--FILE--
<?php
// JSON of a settings value, slashes and other letters unescaped (the json
// extension may be missing).
function json($value) {
    if (is_array($value)) {
        $list = $value === [] || array_keys($value) === range(0, count($value) - 1);
        $items = [];
        foreach ($value as $key => $item) $items[] = ($list ? '' : json((string)$key) . ':') . json($item);
        return $list ? '[' . implode(',', $items) . ']' : '{' . implode(',', $items) . '}';
    }
    if (is_string($value)) {
        return '"' . preg_replace_callback('/[\x00-\x1f"\\\\]/', function ($m) {
            return $m[0] === '"' || $m[0] === '\\' ? '\\' . $m[0] : sprintf('\u%04x', ord($m[0]));
        }, $value) . '"';
    }
    return $value === null ? 'null' : var_export($value, true);
}
velmora_initialize();
velmora_test_log_enable(true);
// Core function => the script call that reaches it.
$setters = [
    'QVX_VelmoraInitialize' => function () { return velmora_initialize(); },
    'QVX_VelmoraEnableJavaScript' => function () { return velmora_enablejavascript(false); },
    'QVX_VelmoraSetResourcesPath' => function () { return velmora_setresourcespath("/res"); },
    'QVX_VelmoraSetColorManagement' => function () { return velmora_setcolormanagement(Velmora_e_icm); },
    'QVX_VelmoraSetDefaultDeviceCMYKProfile' => function () { return velmora_setdefaultdevicecmykprofile("/c.icc"); },
    'QVX_VelmoraSetDefaultDeviceRGBProfile' => function () { return velmora_setdefaultdevicergbprofile("/r.icc"); },
    'QVX_VelmoraSetDefaultDiskCachingEnabled' => function () { return velmora_setdefaultdiskcachingenabled(false); },
    'QVX_VelmoraSetDefaultFlateCompressionLevel' => function () { return velmora_setdefaultflatecompressionlevel(3); },
    'QVX_VelmoraSetViewerCache' => function () { return velmora_setviewercache(64, true); },
    'QVX_VelmoraAddFontSubst' => function () { return velmora_addfontsubst(Velmora_e_CNS1, "/f.ttf"); },
    'QVX_VelmoraAddFontSubstFromName' => function () { return velmora_addfontsubst("Mono", "/m.ttf"); },
    'QVX_VelmoraConnectToCloudEx' => function () { return velmora_connecttocloud("u", "p", true); },
    'QVX_VelmoraSetTempPath' => function () { return velmora_settemppath("/tmp/x"); },
    'QVX_VelmoraSetPersistentCachePath' => function () { return velmora_setpersistentcachepath("/cache/x"); },
    'QVX_VelmoraSetLogLevel' => function () { return velmora_setloglevel(Velmora_e_LogLevel_Trace); },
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
    $failed = array_values(array_filter(velmora_test_log(), function ($entry) use ($function) {
        return $entry['function'] === $function;
    }));
    printf(", called %d, failed %s, fault left %d, settings %s\n", count($failed),
           var_export(isset($failed[0]) ? $failed[0]['failed'] : null, true), velmora_test_pending_faults(),
           velmora_test_library_state() === $before ? "unchanged" : "CHANGED");
}

echo "-- without a fault the same calls store their values\n";
foreach ($setters as $call) $call();
$state = velmora_test_library_state();
echo count($state['font_substitutions']), " font substitutions\n";
unset($state['font_substitutions']);
echo json($state), "\n";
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
