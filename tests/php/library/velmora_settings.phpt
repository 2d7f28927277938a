--TEST--
the library-wide functions: initialising, settings read back, paths, sign-in, font substitution
--INI--
velmora_host.test=1
--FILE--
<?php
velmora_test_log_enable(true);
var_dump(velmora_initialize(), velmora_initialize());

echo "-- JavaScript switch\n";
var_dump(velmora_isjavascriptenabled());
velmora_enablejavascript(0);
var_dump(velmora_isjavascriptenabled());
velmora_enablejavascript("yes");
var_dump(velmora_isjavascriptenabled());

echo "-- resources path: kept when not empty, read back as UTF-8\n";
var_dump(velmora_getresourcespath());
var_dump(velmora_setresourcespath("/opt/r\xc3\xa9sources"));
var_dump(velmora_getresourcespath());
var_dump(velmora_setresourcespath(""), velmora_setresourcespath(null));
var_dump(velmora_getresourcespath());

echo "-- version\n";
var_dump(velmora_getversion());

echo "-- sign-in: the status, and no text of the call in the log\n";
velmora_test_log_clear();
var_dump(velmora_connecttocloud("alice", "s3cret"));
var_dump(velmora_connecttocloud("alice", "s3cret", true) === Velmora_STATUS_NETWORK_ERR);
foreach (velmora_test_log() as $entry) {
    printf("%s texts=%d\n", $entry['function'], count($entry['texts']));
}

echo "-- font substitution: the ordering form first, then the name form\n";
velmora_test_log_clear();
var_dump(velmora_addfontsubst(Velmora_e_Japan1, "/fonts/j.ttf"));
var_dump(velmora_addfontsubst("1", "/fonts/one.ttf"));
var_dump(velmora_addfontsubst("Cut\0Here", "/fonts/cut.ttf"));
var_dump(velmora_addfontsubst(Velmora_e_GB1, ""));
foreach (velmora_test_log() as $entry) {
    $texts = array_map(function ($t) { return var_export($t, true); }, $entry['texts']);
    printf("%s [%s]\n", $entry['function'], implode(', ', $texts));
}

echo "-- setters without results return null and pass their values on\n";
velmora_test_log_clear();
var_dump(velmora_setcolormanagement(), velmora_setcolormanagement(Velmora_e_no_cms));
var_dump(velmora_setdefaultdevicecmykprofile("/p/cmyk.icc"), velmora_setdefaultdevicergbprofile("/p/rgb.icc"));
var_dump(velmora_setdefaultdiskcachingenabled(false), velmora_setdefaultflatecompressionlevel(12));
var_dump(velmora_setviewercache(-1, false), velmora_setloglevel(), velmora_setloglevel(Velmora_e_LogLevel_Off));
var_dump(velmora_settemppath("/tmp/v"), velmora_setpersistentcachepath("/var/cache/v"));
echo implode(" ", velmora_test_log_names()), "\n";

echo "-- the three setters that never fail\n";
velmora_test_log_clear();
var_dump(velmora_settemppath(""), velmora_setpersistentcachepath(""));
var_dump(velmora_test_fail_next('QVX_VelmoraSetLogLevel', 'log unavailable'));
var_dump(velmora_setloglevel(3));
foreach (velmora_test_log() as $entry) printf("%s failed=%s\n", $entry['function'], var_export($entry['failed'], true));

echo "-- other core errors are exceptions with code -3\n";
$failing = [
    'QVX_VelmoraInitialize' => function () { return velmora_initialize(); },
    'QVX_VelmoraIsJavaScriptEnabled' => function () { return velmora_isjavascriptenabled(); },
    'QVX_VelmoraSetResourcesPath' => function () { return velmora_setresourcespath("/x"); },
    'QVX_VelmoraGetVersion' => function () { return velmora_getversion(); },
    'QVX_VelmoraConnectToCloudEx' => function () { return velmora_connecttocloud("u", "p"); },
    'QVX_VelmoraAddFontSubstFromName' => function () { return velmora_addfontsubst("F", "/f"); },
    'QVX_VelmoraSetViewerCache' => function () { return velmora_setviewercache(1, true); },
];
foreach ($failing as $function => $call) {
    velmora_test_fail_next($function, "$function refused");
    try {
        var_dump($call());
    } catch (Exception $e) {
        printf("%s (%d)\n", $e->getMessage(), $e->getCode());
    }
}

echo "-- the wrong number of arguments: a warning, null, no core call\n";
velmora_test_log_clear();
var_dump(velmora_getversion(1));
var_dump(velmora_settemppath());
var_dump(count(velmora_test_log()));

echo "-- new_velmora\n";
$v = new_velmora();
var_dump(get_resource_type($v), swig_velmoraphp_get_newobject($v));
unset($v);
echo "end\n";
--EXPECTF--
NULL
NULL
-- JavaScript switch
bool(true)
bool(false)
bool(true)
-- resources path: kept when not empty, read back as UTF-8
string(0) ""
bool(true)
string(15) "/opt/résources"
bool(false)
bool(false)
string(15) "/opt/résources"
-- version
float(10.25)
-- sign-in: the status, and no text of the call in the log
int(2)
bool(true)
QVX_VelmoraConnectToCloudEx texts=0
QVX_VelmoraConnectToCloudEx texts=0
-- font substitution: the ordering form first, then the name form
bool(true)
bool(true)
bool(true)
bool(false)
QVX_UStringCreateFromCharString ['/fonts/j.ttf']
QVX_VelmoraAddFontSubst ['/fonts/j.ttf']
QVX_UStringDestroy []
QVX_UStringCreateFromCharString ['/fonts/one.ttf']
QVX_VelmoraAddFontSubstFromName ['1', '/fonts/one.ttf']
QVX_UStringDestroy []
QVX_UStringCreateFromCharString ['/fonts/cut.ttf']
QVX_VelmoraAddFontSubstFromName ['Cut', '/fonts/cut.ttf']
QVX_UStringDestroy []
QVX_UStringCreateFromCharString ['']
QVX_VelmoraAddFontSubst ['']
QVX_UStringDestroy []
-- setters without results return null and pass their values on
NULL
NULL
NULL
NULL
NULL
NULL
NULL
NULL
NULL
NULL
NULL
QVX_VelmoraSetColorManagement QVX_VelmoraSetColorManagement QVX_UStringCreateFromCharString QVX_VelmoraSetDefaultDeviceCMYKProfile QVX_UStringDestroy QVX_UStringCreateFromCharString QVX_VelmoraSetDefaultDeviceRGBProfile QVX_UStringDestroy QVX_VelmoraSetDefaultDiskCachingEnabled QVX_VelmoraSetDefaultFlateCompressionLevel QVX_VelmoraSetViewerCache QVX_VelmoraSetLogLevel QVX_VelmoraSetLogLevel QVX_UStringCreateFromCharString QVX_VelmoraSetTempPath QVX_UStringDestroy QVX_UStringCreateFromCharString QVX_VelmoraSetPersistentCachePath QVX_UStringDestroy
-- the three setters that never fail
NULL
NULL
bool(true)
NULL
QVX_UStringCreateFromCharString failed=false
QVX_VelmoraSetTempPath failed=true
QVX_UStringDestroy failed=false
QVX_UStringCreateFromCharString failed=false
QVX_VelmoraSetPersistentCachePath failed=true
QVX_UStringDestroy failed=false
QVX_VelmoraSetLogLevel failed=true
-- other core errors are exceptions with code -3
QVX_VelmoraInitialize refused (-3)
QVX_VelmoraIsJavaScriptEnabled refused (-3)
QVX_VelmoraSetResourcesPath refused (-3)
QVX_VelmoraGetVersion refused (-3)
QVX_VelmoraConnectToCloudEx refused (-3)
QVX_VelmoraAddFontSubstFromName refused (-3)
QVX_VelmoraSetViewerCache refused (-3)
-- the wrong number of arguments: a warning, null, no core call

Warning: Wrong parameter count for velmora_getversion() in %s on line %d
NULL

Warning: Wrong parameter count for velmora_settemppath() in %s on line %d
NULL
int(0)
-- new_velmora
string(19) "_p_korvane__Velmora"
int(1)
end
