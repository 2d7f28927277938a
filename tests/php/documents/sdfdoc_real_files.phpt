--TEST--
SDF documents on real files: linearized, object streams, a repaired table, a file that needs a password
--FILE--
<?php
$dir = getenv('VLM_PHPT_DIR') . '/fixtures/';
function count_objects($doc) {
    $live = 0;
    for ($n = 1; $n < sdfdoc_xrefsize($doc); $n++) {
        $o = sdfdoc_getobj($doc, $n);
        if (!obj_isfree($o)) { obj_gettype($o); if (!obj_isfree($o)) $live++; }
    }
    return $live;
}
$lin = new_sdfdoc($dir . 'qpdf__qtest__qpdf__linearization-bounds-1.pdf');
$dict = sdfdoc_getlinearizationdict($lin);
var_dump(sdfdoc_islinearized($lin), obj_isdict($dict), obj_isnumber(obj_findobj($dict, 'Linearized')),
    obj_isstream(sdfdoc_gethintstream($lin)), sdfdoc_getheader($lin));
$objects = count_objects($lin);
$saved = sdfdoc_save($lin, 0, '');
$again = new_sdfdoc($saved, strlen($saved));
// A full save drops the linearization dictionary and hint stream.
var_dump(sdfdoc_islinearized($again), count_objects($again) === $objects - 2, sdfdoc_islinearized($lin));

$streams = new_sdfdoc($dir . 'qpdf__qtest__qpdf__issue-120.pdf');
$root = obj_findobj(sdfdoc_gettrailer($streams), 'Root');
var_dump(obj_getobjnum($root), obj_isloaded($root));

$repaired = new_sdfdoc($dir . 'qpdf__qtest__qpdf__bad11.pdf');
var_dump(sdfdoc_hasrepairedxref($repaired), sdfdoc_isfullsaverequired($repaired));
try { sdfdoc_save($repaired, SDFDoc_e_incremental, ''); } catch (Exception $e) { echo $e->getMessage(), "\n"; }
$full = sdfdoc_save($repaired, 0, '');
var_dump(sdfdoc_hasrepairedxref(new_sdfdoc($full, strlen($full))));

$locked = new_sdfdoc($dir . 'qpdf__qtest__qpdf__c-r3.pdf');
foreach (array('sdfdoc_gettrailer', 'sdfdoc_xrefsize') as $f) {
    try { $f($locked); } catch (Exception $e) { echo $e->getMessage(), "\n"; }
}
try { sdfdoc_save($locked, 0, ''); } catch (Exception $e) { echo $e->getMessage(), "\n"; }

$kinds = new_sdfdoc($dir . 'qpdf__qtest__qpdf__object-types.pdf');
$seen = array();
for ($n = 1; $n < sdfdoc_xrefsize($kinds); $n++) $seen[obj_gettype(sdfdoc_getobj($kinds, $n))] = true;
ksort($seen);
echo implode(',', array_keys($seen)), "\n";
echo "done\n";
--EXPECT--
bool(true)
bool(true)
bool(true)
bool(true)
string(8) "%PDF-1.3"
bool(false)
bool(true)
bool(false)
int(2)
bool(true)
bool(true)
bool(true)
QVX_SDFDocSaveMemory: the document needs a full save first (its file was repaired, saved linearized or saved without cross-reference section)
bool(false)
QVX_SDFDocGetTrailer: the document is encrypted and needs a password; its objects cannot be reached until it is unlocked
QVX_SDFDocXRefSize: the document is encrypted and needs a password; its objects cannot be reached until it is unlocked
QVX_SDFDocSaveMemory: the document is encrypted and needs a password; its objects cannot be reached until it is unlocked
2,5,6,7
done
