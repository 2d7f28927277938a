--TEST--
a path holding a zero byte is refused before any core call; other texts are cut at the zero
--INI--
velmora_host.test=1
--FILE--
<?php
$paths = [
    'velmora_setresourcespath' => function ($p) { return velmora_setresourcespath($p); },
    'velmora_setdefaultdevicecmykprofile' => function ($p) { return velmora_setdefaultdevicecmykprofile($p); },
    'velmora_setdefaultdevicergbprofile' => function ($p) { return velmora_setdefaultdevicergbprofile($p); },
    'velmora_addfontsubst (ordering)' => function ($p) { return velmora_addfontsubst(Velmora_e_Korea1, $p); },
    'velmora_addfontsubst (name)' => function ($p) { return velmora_addfontsubst("Font", $p); },
    'velmora_settemppath' => function ($p) { return velmora_settemppath($p); },
    'velmora_setpersistentcachepath' => function ($p) { return velmora_setpersistentcachepath($p); },
];
velmora_test_log_enable(true);
foreach (["/a\0/etc/passwd", "\0", "trailing\0"] as $path) {
    foreach ($paths as $name => $call) {
        velmora_test_log_clear();
        try {
            $call($path);
            echo "$name: accepted\n";
        } catch (Exception $e) {
            printf("%s: %s (%d), core calls: %d\n", $name, $e->getMessage(), $e->getCode(), count(velmora_test_log()));
        }
    }
}

echo "-- the path as given, zero bytes aside\n";
velmora_test_log_clear();
var_dump(velmora_setresourcespath("/lib/res"), velmora_getresourcespath());
var_dump(velmora_setresourcespath(12), velmora_getresourcespath());
try {
    velmora_setresourcespath("/lib/res\0x");
} catch (Exception $e) {
    var_dump(velmora_getresourcespath());
}
--EXPECTF--
velmora_setresourcespath: path contains a zero byte (-3), core calls: 0
velmora_setdefaultdevicecmykprofile: path contains a zero byte (-3), core calls: 0
velmora_setdefaultdevicergbprofile: path contains a zero byte (-3), core calls: 0
velmora_addfontsubst (ordering): path contains a zero byte (-3), core calls: 0
velmora_addfontsubst (name): path contains a zero byte (-3), core calls: 0
velmora_settemppath: path contains a zero byte (-3), core calls: 0
velmora_setpersistentcachepath: path contains a zero byte (-3), core calls: 0
velmora_setresourcespath: path contains a zero byte (-3), core calls: 0
velmora_setdefaultdevicecmykprofile: path contains a zero byte (-3), core calls: 0
velmora_setdefaultdevicergbprofile: path contains a zero byte (-3), core calls: 0
velmora_addfontsubst (ordering): path contains a zero byte (-3), core calls: 0
velmora_addfontsubst (name): path contains a zero byte (-3), core calls: 0
velmora_settemppath: path contains a zero byte (-3), core calls: 0
velmora_setpersistentcachepath: path contains a zero byte (-3), core calls: 0
velmora_setresourcespath: path contains a zero byte (-3), core calls: 0
velmora_setdefaultdevicecmykprofile: path contains a zero byte (-3), core calls: 0
velmora_setdefaultdevicergbprofile: path contains a zero byte (-3), core calls: 0
velmora_addfontsubst (ordering): path contains a zero byte (-3), core calls: 0
velmora_addfontsubst (name): path contains a zero byte (-3), core calls: 0
velmora_settemppath: path contains a zero byte (-3), core calls: 0
velmora_setpersistentcachepath: path contains a zero byte (-3), core calls: 0
-- the path as given, zero bytes aside
bool(true)
string(8) "/lib/res"
bool(true)
string(2) "12"
string(2) "12"
