--TEST--
security handler faults: a failing release is let go, a failed hand-over leaks no clone, failed copies make no resource
--INI--
velmora_host.test=1
--FILE--
<?php
function live() { $h = velmora_test_handles('SecurityHandler'); return $h['live']; }
$start = live();

echo "-- a release whose core call fails raises nothing\n";
$h = new_securityhandler();
velmora_test_fail_next('QVX_SecurityHandlerDestroy', 'cannot destroy');
$h = null;
echo "released\n";

echo "-- a hand-over the document refuses leaves no clone behind\n";
$doc = new_sdfdoc();
$h = new_securityhandler(SecurityHandler_e_AES);
$before = live();
velmora_test_fail_next('QVX_SDFDocSetSecurityHandler', 'refused');
try {
    sdfdoc_setsecurityhandler($doc, $h);
} catch (Exception $e) {
    echo $e->getCode(), ' ', $e->getMessage(), "\n";
}
var_dump(live() - $before, sdfdoc_isencrypted($doc));

echo "-- a failed copy makes no resource\n";
velmora_test_fail_next('QVX_SecurityHandlerClone', 'no copy');
try {
    var_dump(new_securityhandler($h));
} catch (Exception $e) {
    echo $e->getCode(), ' ', $e->getMessage(), "\n";
}
sdfdoc_setsecurityhandler($doc, $h);
velmora_test_fail_next('QVX_SecurityHandlerClone', 'no copy');
try {
    var_dump(sdfdoc_getsecurityhandler($doc));
} catch (Exception $e) {
    echo $e->getCode(), ' ', $e->getMessage(), "\n";
}
// The document's hooks cannot be read: the copy has none.
velmora_test_fail_next('QVX_SecurityHandlerGetDerived', 'unreadable');
$copy = sdfdoc_getsecurityhandler($doc);
var_dump(securityhandler_m_derived_procs_get($copy), securityhandler_getkeylength($copy));

// (an exception keeps the arguments of its call in its trace)
$h = $copy = $e = null;
$doc = null;
var_dump(live() - $start);
--EXPECT--
-- a release whose core call fails raises nothing
released
-- a hand-over the document refuses leaves no clone behind
-3 refused
int(0)
bool(false)
-- a failed copy makes no resource
-3 no copy
-3 no copy
int(0)
int(16)
int(1)
