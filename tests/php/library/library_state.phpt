--TEST--
library-wide settings: each setter's value as the core keeps it, numbers unchanged, nothing of a sign-in kept, reset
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
$initial = velmora_test_library_state();
echo "-- before any call\n";
foreach ($initial as $key => $value) echo "$key=", json($value), "\n";

// Each call, then every setting that differs from what was kept before it.
function show($value) {
    return is_int($value) || is_bool($value) || is_null($value) ? var_export($value, true)
        : json($value);
}
$cases = [
    'velmora_initialize()' => function () { return velmora_initialize(); },
    'velmora_initialize() again' => function () { return velmora_initialize(); },
    'velmora_enablejavascript(false)' => function () { return velmora_enablejavascript(false); },
    'velmora_enablejavascript("yes")' => function () { return velmora_enablejavascript("yes"); },
    'velmora_setcolormanagement(no_cms)' => function () { return velmora_setcolormanagement(Velmora_e_no_cms); },
    'velmora_setcolormanagement(-7)' => function () { return velmora_setcolormanagement(-7); },
    'velmora_setcolormanagement()' => function () { return velmora_setcolormanagement(); },
    'velmora_setdefaultdiskcachingenabled(0)' => function () { return velmora_setdefaultdiskcachingenabled(0); },
    'velmora_setdefaultflatecompressionlevel(12)' => function () { return velmora_setdefaultflatecompressionlevel(12); },
    'velmora_setdefaultflatecompressionlevel(BEST_COMPRESSION)' =>
        function () { return velmora_setdefaultflatecompressionlevel(Velmora_e_Z_BEST_COMPRESSION); },
    'velmora_setdefaultflatecompressionlevel(-2147483648)' => function () { return velmora_setdefaultflatecompressionlevel(-2147483648); },
    'velmora_setdefaultflatecompressionlevel(2147483647)' => function () { return velmora_setdefaultflatecompressionlevel(2147483647); },
    'velmora_setdefaultflatecompressionlevel(2^32 + 3)' => function () { return velmora_setdefaultflatecompressionlevel(4294967299); },
    'velmora_setdefaultflatecompressionlevel("-5")' => function () { return velmora_setdefaultflatecompressionlevel("-5"); },
    'velmora_setloglevel(Off)' => function () { return velmora_setloglevel(Velmora_e_LogLevel_Off); },
    'velmora_setloglevel(42)' => function () { return velmora_setloglevel(42); },
    'velmora_setloglevel(-100)' => function () { return velmora_setloglevel(-100); },
    'velmora_setloglevel(Debug)' => function () { return velmora_setloglevel(Velmora_e_LogLevel_Debug); },
    'velmora_setloglevel()' => function () { return velmora_setloglevel(); },
    'velmora_setviewercache(1048576, true)' => function () { return velmora_setviewercache(1048576, true); },
    'velmora_setviewercache(-1, false)' => function () { return velmora_setviewercache(-1, false); },
    'velmora_setresourcespath("/res/é")' => function () { return velmora_setresourcespath("/res/\xc3\xa9"); },
    'velmora_setresourcespath("")' => function () { return velmora_setresourcespath(""); },
    'velmora_settemppath("/tmp/v")' => function () { return velmora_settemppath("/tmp/v"); },
    'velmora_settemppath("")' => function () { return velmora_settemppath(""); },
    'velmora_setpersistentcachepath("/var/cache/v")' => function () { return velmora_setpersistentcachepath("/var/cache/v"); },
    'velmora_setpersistentcachepath("")' => function () { return velmora_setpersistentcachepath(""); },
    'velmora_setdefaultdevicecmykprofile("/p/cmyk.icc")' => function () { return velmora_setdefaultdevicecmykprofile("/p/cmyk.icc"); },
    'velmora_setdefaultdevicergbprofile("/p/rgb.icc")' => function () { return velmora_setdefaultdevicergbprofile("/p/rgb.icc"); },
    'velmora_setdefaultdevicecmykprofile("")' => function () { return velmora_setdefaultdevicecmykprofile(""); },
    'velmora_addfontsubst(Korea1, "/f/k.ttf")' => function () { return velmora_addfontsubst(Velmora_e_Korea1, "/f/k.ttf"); },
    'velmora_addfontsubst("Serif", "/f/s.ttf")' => function () { return velmora_addfontsubst("Serif", "/f/s.ttf"); },
    'velmora_addfontsubst(GB1, "")' => function () { return velmora_addfontsubst(Velmora_e_GB1, ""); },
    'velmora_connecttocloud("alice", "s3cret", true)' => function () { return velmora_connecttocloud("alice", "s3cret", true); },
    'velmora_connecttocloud("bob", "hunter2")' => function () { return velmora_connecttocloud("bob", "hunter2"); },
];
echo "-- each call and the settings it changed\n";
$state = $initial;
foreach ($cases as $label => $call) {
    $call();
    $now = velmora_test_library_state();
    $changed = [];
    foreach ($now as $key => $value) {
        if ($value !== $state[$key]) $changed[] = "$key=" . show($value);
    }
    echo "$label: ", $changed ? implode(", ", $changed) : "unchanged", "\n";
    $state = $now;
}

echo "-- the viewer cache size is the core's unsigned number\n";
printf("%u\n", $state['viewer_cache_size']);

echo "-- the core kept nothing of the credentials\n";
$kept = serialize($state);
foreach (['alice', 's3cret', 'bob', 'hunter2'] as $secret) var_dump(strpos($kept, $secret));

echo "-- the getters read what the state shows\n";
var_dump(velmora_isjavascriptenabled() === $state['javascript'], velmora_getresourcespath() === $state['resources_path']);

echo "-- reset: every setting back to its start\n";
velmora_test_library_reset();
var_dump(velmora_test_library_state() === $initial);
var_dump(velmora_getresourcespath(), velmora_isjavascriptenabled());
--EXPECT--
-- before any call
initialized=false
initialize_calls=0
javascript=true
color_management=0
disk_caching=true
flate_level=-1
viewer_cache_size=0
viewer_cache_on_disk=false
log_level=5
cloud_attempts=0
last_cloud_flag=false
resources_path=""
temp_path=""
persistent_cache_path=""
cmyk_profile=""
rgb_profile=""
font_substitutions=[]
-- each call and the settings it changed
velmora_initialize(): initialized=true, initialize_calls=1
velmora_initialize() again: initialize_calls=2
velmora_enablejavascript(false): javascript=false
velmora_enablejavascript("yes"): javascript=true
velmora_setcolormanagement(no_cms): color_management=2
velmora_setcolormanagement(-7): color_management=-7
velmora_setcolormanagement(): color_management=0
velmora_setdefaultdiskcachingenabled(0): disk_caching=false
velmora_setdefaultflatecompressionlevel(12): flate_level=12
velmora_setdefaultflatecompressionlevel(BEST_COMPRESSION): flate_level=9
velmora_setdefaultflatecompressionlevel(-2147483648): flate_level=-2147483648
velmora_setdefaultflatecompressionlevel(2147483647): flate_level=2147483647
velmora_setdefaultflatecompressionlevel(2^32 + 3): flate_level=3
velmora_setdefaultflatecompressionlevel("-5"): flate_level=-5
velmora_setloglevel(Off): log_level=-1
velmora_setloglevel(42): log_level=42
velmora_setloglevel(-100): log_level=-100
velmora_setloglevel(Debug): log_level=0
velmora_setloglevel(): log_level=5
velmora_setviewercache(1048576, true): viewer_cache_size=1048576, viewer_cache_on_disk=true
velmora_setviewercache(-1, false): viewer_cache_size=-1, viewer_cache_on_disk=false
velmora_setresourcespath("/res/é"): resources_path="/res/é"
velmora_setresourcespath(""): unchanged
velmora_settemppath("/tmp/v"): temp_path="/tmp/v"
velmora_settemppath(""): unchanged
velmora_setpersistentcachepath("/var/cache/v"): persistent_cache_path="/var/cache/v"
velmora_setpersistentcachepath(""): unchanged
velmora_setdefaultdevicecmykprofile("/p/cmyk.icc"): cmyk_profile="/p/cmyk.icc"
velmora_setdefaultdevicergbprofile("/p/rgb.icc"): rgb_profile="/p/rgb.icc"
velmora_setdefaultdevicecmykprofile(""): cmyk_profile=""
velmora_addfontsubst(Korea1, "/f/k.ttf"): font_substitutions=[{"ordering":5,"name":null,"path":"/f/k.ttf"}]
velmora_addfontsubst("Serif", "/f/s.ttf"): font_substitutions=[{"ordering":5,"name":null,"path":"/f/k.ttf"},{"ordering":-1,"name":"Serif","path":"/f/s.ttf"}]
velmora_addfontsubst(GB1, ""): unchanged
velmora_connecttocloud("alice", "s3cret", true): cloud_attempts=1, last_cloud_flag=true
velmora_connecttocloud("bob", "hunter2"): cloud_attempts=2, last_cloud_flag=false
-- the viewer cache size is the core's unsigned number
18446744073709551615
-- the core kept nothing of the credentials
bool(false)
bool(false)
bool(false)
bool(false)
-- the getters read what the state shows
bool(true)
bool(true)
-- reset: every setting back to its start
bool(true)
string(0) ""
bool(true)
