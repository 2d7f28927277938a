--TEST--
File specifications: a file embedded and exported back byte for byte, its data as a filter, a URL, paths, descriptions, views and boxes
--FILE--
<?php
$dir = sys_get_temp_dir() . '/vlm-filespec-' . getmypid();
@mkdir($dir);
$bytes = '';
for ($i = 0; $i < 50000; $i++) $bytes .= chr(($i * 31 + ($i >> 7)) & 255);
$bytes .= "\0end";
file_put_contents("$dir/payload.bin", $bytes);

$doc = new_pdfdoc();
$sdf = pdfdoc_getsdfdoc($doc);
$spec = filespec_create($sdf, "$dir/payload.bin");
echo get_resource_type($spec), ' ', swig_VelmoraPHP_get_newobject($spec), ' ', var_export(filespec_isvalid($spec), true), ' ', filespec_getfilepath($spec), "\n";
filespec_setdesc($spec, "the payload");
$number = obj_getobjnum(filespec_getsdfobj($spec));
$stream = obj_findobj(obj_findobj(filespec_getsdfobj($spec), "EF"), "F");
$params = obj_findobj($stream, "Params");
echo obj_getname(obj_findobj($stream, "Type")), ' ', obj_getname(obj_findobj($stream, "Filter")), ' size ',
    obj_getnumber(obj_findobj($params, "Size")), ' checksum ', bin2hex(obj_getbuffer(obj_findobj($params, "CheckSum"))) === md5($bytes) ? 'md5' : '?',
    ' moddate ', obj_getbuffer(obj_findobj($params, "ModDate")) === gmdate("\\D:YmdHis\\Z", filemtime("$dir/payload.bin")) ? 'right' : '?', "\n";

// Saved, reopened, exported.
$saved = pdfdoc_save($doc, 0);
$again = new_pdfdoc($saved, strlen($saved));
$back = new_filespec(sdfdoc_getobj(pdfdoc_getsdfdoc($again), $number));
echo filespec_getfilepath($back), ' ', obj_getasPDFText(obj_findobj(filespec_getsdfobj($back), "Desc")), "\n";
var_dump(filespec_export($back, "$dir/exported.bin"));
var_dump(file_get_contents("$dir/exported.bin") === $bytes);
// The data as a filter the script owns.
$reader = new_filterreader(filespec_getfiledata($back));
$read = '';
while (($chunk = filterreader_read($reader, 8192)) !== '') $read .= $chunk;
var_dump($read === $bytes);
// The one-argument form passes an empty path: refused, nothing written.
$cwd = getcwd();
chdir($dir);
unlink("$dir/payload.bin");
try {
    filespec_export($back);
} catch (Exception $e) {
    echo $e->getCode(), ' ', $e->getMessage(), "\n";
}
chdir($cwd);
var_dump(file_exists("$dir/payload.bin"));

// Not embedded: the path as given, no data.
$link = filespec_create($sdf, "$dir/elsewhere.txt", false);
echo filespec_getfilepath($link) === "$dir/elsewhere.txt" ? 'the path' : '?', ' ', var_export(filespec_export($link, "$dir/nothing"), true), ' ', var_export(file_exists("$dir/nothing"), true), "\n";
try {
    filespec_getfiledata($link);
} catch (Exception $e) {
    echo $e->getMessage(), "\n";
}
try {
    filespec_create($sdf, "$dir/missing.bin", true);
} catch (Exception $e) {
    echo preg_replace('/\'.*\'/', "'...'", $e->getMessage()), "\n";
}

// A path cut at a zero byte would name another file: refused.
foreach (array("$dir/payload.bin\0.txt", "\xFF.bin") as $bad) {
    try {
        filespec_create($sdf, $bad, false);
    } catch (Exception $e) {
        echo $e->getCode(), ' ', $e->getMessage(), "\n";
    }
}

// A URL.
$url = filespec_createurl($sdf, "https://example.invalid/doc.pdf");
echo filespec_getfilepath($url), ' ', obj_getname(obj_findobj(filespec_getsdfobj($url), "FS")), "\n";
echo filespec_getfilepath(filespec_createurl($sdf, 42)), "\n";
try {
    filespec_createurl($sdf, null);
} catch (Exception $e) {
    echo $e->getMessage(), "\n";
}

// Views and boxes.
$none = new_filespec();
var_dump(filespec_isvalid($none));
$box = filespec_mp_impl_get($url);
echo get_resource_type($box), ' ', filespec_getfilepath(new_filespec($box)), "\n";
filespec_mp_impl_set($none, $box);
echo filespec_getfilepath($none), ' ', filespec_getfilepath(new_filespec($url)), "\n";
// Views of a closed document are core errors.
pdfdoc_close($again);
try {
    filespec_isvalid($back);
} catch (Exception $e) {
    echo $e->getCode(), ' ', $e->getMessage(), "\n";
}
unlink("$dir/exported.bin");
rmdir($dir);
?>
--EXPECT--
_p_korvane__PDF__FileSpec 1 true payload.bin
EmbeddedFile FlateDecode size 50004 checksum md5 moddate right
payload.bin the payload
bool(true)
bool(true)
bool(true)
-3 QVX_FileSpecExport: no path to export to: an empty path is refused (the file name stored in the document is never used as one)
bool(false)
the path false false
QVX_FileSpecGetFileData: the file specification has no embedded file
QVX_FileSpecCreate: cannot open the file '...': No such file or directory
-3 path contains a zero byte
-3 path is not valid UTF-8
https://example.invalid/doc.pdf URL
42
QVX_FileSpecCreateURL: null URL
bool(false)
_p_QVX_FileSpec https://example.invalid/doc.pdf
https://example.invalid/doc.pdf https://example.invalid/doc.pdf
-3 QVX_FileSpecIsValid: invalid file specification handle: its document is closed, its object was freed, or the value is no file specification
