--TEST--
SDF documents: forms of new_sdfdoc, state, locks, raw handles, and views that never close or outlive what they point into
--FILE--
<?php
$doc = new_sdfdoc();
echo get_resource_type($doc), ' owned ', swig_VelmoraPHP_get_newobject($doc), "\n";
var_dump(sdfdoc_ismodified($doc), sdfdoc_hasrepairedxref($doc), sdfdoc_isfullsaverequired($doc),
    sdfdoc_islinearized($doc), sdfdoc_getlinearizationdict($doc), sdfdoc_gethintstream($doc),
    sdfdoc_getheader($doc), sdfdoc_getfilename($doc), sdfdoc_xrefsize($doc), sdfdoc_getobj($doc, -1));
$o = sdfdoc_createindirectnull($doc);
var_dump(sdfdoc_ismodified($doc), obj_getobjnum($o), obj_isnull($o), sdfdoc_enablediskcaching($doc, 'yes'));

// Locks: taken again by the same request, each take paired with an unlock.
sdfdoc_lock($doc);
sdfdoc_lock($doc);
var_dump(sdfdoc_trylock($doc), sdfdoc_trylockread($doc, 10));
sdfdoc_unlockread($doc);
sdfdoc_unlock($doc); sdfdoc_unlock($doc); sdfdoc_unlock($doc);
try { sdfdoc_unlock($doc); } catch (Exception $e) { printf("%s (%d)\n", $e->getMessage(), $e->getCode()); }
sdfdoc_lockread($doc);
sdfdoc_unlockread($doc);

// The document of an object: a view living in the object's resource.
$view = obj_getdoc($o);
echo get_resource_type($view), ' owned ', swig_VelmoraPHP_get_newobject($view), "\n";
unset($o);
var_dump(sdfdoc_xrefsize($view));
try { sdfdoc_close($view); } catch (Exception $e) { printf("%s (%d)\n", $e->getMessage(), $e->getCode()); }
var_dump(sdfdoc_xrefsize($doc));

// Raw handles: a box holding a live document gives a second view of it.
$box = sdfdoc_gethandleinternal($doc);
echo get_resource_type($box), ' owned ', swig_VelmoraPHP_get_newobject($box), "\n";
$internal = sdfdoc_createinternal($box);
echo get_resource_type($internal), ' owned ', swig_VelmoraPHP_get_newobject($internal), "\n";
var_dump(sdfdoc_xrefsize($internal));
try { sdfdoc_close($internal); } catch (Exception $e) { echo $e->getCode(), "\n"; }
unset($internal);
var_dump(sdfdoc_xrefsize($doc));
$raw = sdfdoc_mp_doc_get($doc);
echo get_resource_type($raw), "\n";
$adopted = new_sdfdoc($raw);
sdfdoc_mp_doc_set($adopted, sdfdoc_mp_doc_get(new_sdfdoc()));  // the adopted handle is replaced, not released
var_dump(sdfdoc_xrefsize($doc));

// Closing: objects and views of a closed document are core errors.
$trailer = sdfdoc_gettrailer($doc);
$view = obj_getdoc($trailer);
sdfdoc_close($doc);
sdfdoc_close($doc);
foreach (array('obj_size', 'sdfdoc_xrefsize') as $f) {
    try { $f($f === 'obj_size' ? $trailer : $doc); echo "no exception\n"; }
    catch (Exception $e) { printf("%s (%d)\n", $e->getMessage(), $e->getCode()); }
}
try { sdfdoc_xrefsize($view); } catch (Exception $e) { echo $e->getMessage(), "\n"; }
// Anything but a live document handle in the box is refused.
try { sdfdoc_createinternal($box); } catch (Exception $e) { echo $e->getMessage(), "\n"; }

// From a file, and from bytes whose count is checked against the string.
$path = sys_get_temp_dir() . '/vlm-state-' . getmypid() . '.pdf';
$d = new_sdfdoc();
obj_put(sdfdoc_gettrailer($d), 'Root', sdfdoc_createindirectdict($d));
sdfdoc_save($d, $path, 0, '%PDF-1.4');
$f = new_sdfdoc($path);
var_dump(sdfdoc_getfilename($f) === $path, sdfdoc_getheader($f), sdfdoc_isfullsaverequired($f));
$bytes = file_get_contents($path);
foreach (array(strlen($bytes) + 1, -1, 10) as $count) {
    try { new_sdfdoc($bytes, $count); echo "opened\n"; } catch (Exception $e) { printf("%s (%d)\n", $e->getMessage(), $e->getCode()); }
}
try { new_sdfdoc($path . '.missing'); } catch (Exception $e) { echo substr($e->getMessage(), 0, 50), "\n"; }
try { new_sdfdoc("a\0b"); } catch (Exception $e) { echo $e->getMessage(), "\n"; }
foreach (array(array("abc", 4), array("abc", -1)) as $case) {
    try { sdfdoc_createindirectstring($d, $case[0], $case[1]); } catch (Exception $e) { echo $e->getMessage(), "\n"; }
    try { sdfdoc_createindirectstream($d, $case[0], $case[1]); } catch (Exception $e) { echo $e->getMessage(), "\n"; }
    try { obj_setstreamdata(sdfdoc_createindirectstream($d, '', 0), $case[0], $case[1]); } catch (Exception $e) { echo $e->getMessage(), "\n"; }
}
$s = sdfdoc_createindirectstream($d, "xyz", 3);
obj_setstreamdata($s, "\x00\x01", 2);
var_dump(obj_getrawstreamlength($s), obj_getnumber(obj_findobj($s, 'Length')));
try { obj_getrawstreamlength(sdfdoc_gettrailer($d)); } catch (Exception $e) { echo $e->getMessage(), "\n"; }
unlink($path);
echo "done\n";
--EXPECT--
_p_korvane__SDF__SDFDoc owned 1
bool(false)
bool(false)
bool(true)
bool(false)
NULL
NULL
string(8) "%PDF-1.7"
string(0) ""
int(1)
NULL
bool(true)
int(1)
bool(true)
NULL
bool(true)
bool(true)
QVX_SDFDocUnlock: the document is not locked for writing by this thread (-3)
_p_korvane__SDF__SDFDoc owned 0
int(2)
SDFDoc_Close: this resource is a view of a document it does not own; the document stays open for its owner (-3)
int(2)
_p_ptrdiff_t owned 1
_p_korvane__SDF__SDFDoc owned 0
int(2)
-3
int(2)
_p_QVX_SDFDoc
int(2)
QVX_ObjSize: invalid object handle (-3)
QVX_SDFDocXRefSize: null document (-3)
QVX_SDFDocXRefSize: invalid document handle
QVX_SDFDocCheckHandle: the value is not the handle of an open document
bool(true)
string(8) "%PDF-1.4"
bool(false)
count 135 is outside the string's 134 bytes (-3)
count -1 is outside the string's 134 bytes (-3)
QVX_SDFDocCreateFromMemoryBuffer: the file cannot be read as a PDF file: unable to find trailer dictionary while recovering damaged file (-3)
QVX_SDFDocCreateFromFileUString: cannot open the f
path contains a zero byte
count 4 is outside the string's 3 bytes
count 4 is outside the string's 3 bytes
count 4 is outside the string's 3 bytes
count 4294967295 is outside the string's 3 bytes
count -1 is outside the string's 3 bytes
count -1 is outside the string's 3 bytes
int(2)
float(2)
QVX_ObjGetRawStreamLength: object is not a stream
done
