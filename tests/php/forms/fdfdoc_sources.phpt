--TEST--
FDF documents built, saved and opened again from every source, with the ownership each form gives
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/fields_support.inc';
$dir = sys_get_temp_dir() . '/vlm-fdf-' . getmypid();
@mkdir($dir);
$fdf = new_fdfdoc();
echo get_resource_type($fdf), ' ', var_export(fdfdoc_ismodified($fdf), true), "\n";
$f = fdfdoc_fieldcreate($fdf, 'person.name', Field_e_text, 'Ann');
fdfdoc_fieldcreate($fdf, 'person.agrees', Field_e_check, 'Yes');
fdfdoc_fieldcreate($fdf, 'empty', Field_e_text);
fdfdoc_fieldcreate($fdf, 'obj', Field_e_text, sdfdoc_createindirectstring(fdfdoc_getsdfdoc($fdf), 'x'));
echo get_resource_type($f), ' ', fdffield_getname($f), ' ', fdffield_getpartialname($f), "\n";
echo thrown(function () use ($fdf) { fdfdoc_fieldcreate($fdf, 'person.name', Field_e_text, 'again'); }), "\n";
fdfdoc_setpdffilename($fdf, 'form.pdf');
echo var_export(fdfdoc_ismodified($fdf), true), ' ', walk_fdf($fdf), "\n";
$bytes = fdfdoc_save($fdf);
echo substr($bytes, 0, 8), ' ', var_export(strpos($bytes, "\nxref\n") !== false, true), ' ', var_export(fdfdoc_ismodified($fdf), true), "\n";
fdfdoc_save($fdf, "$dir/a.fdf");
echo var_export(file_get_contents("$dir/a.fdf") === $bytes, true), "\n";

// Opened again: a path, bytes with their count, a filter, an SDF document, XFDF.
$sources = array(
    'path' => new_fdfdoc("$dir/a.fdf"),
    'bytes' => new_fdfdoc($bytes, strlen($bytes)),
    'filter' => new_fdfdoc(new_mappedfile("$dir/a.fdf")),
    'sdfdoc' => new_fdfdoc(new_sdfdoc("$dir/a.fdf")),
    'xfdf' => fdfdoc_createfromxfdf(fdfdoc_saveasxfdf($fdf)),
);
foreach ($sources as $how => $doc) {
    echo $how, ': ', walk_fdf($doc), ' file ', fdfdoc_getpdffilename($doc), ' ', var_export(fdfdoc_ismodified($doc), true), "\n";
}
// The count beside the bytes: within the string, else an exception naming it.
echo thrown(function () use ($bytes) { new_fdfdoc($bytes, strlen($bytes) + 1); }), "\n";
echo thrown(function () use ($bytes) { new_fdfdoc($bytes, -1); }), "\n";
echo thrown(function () use ($bytes) { new_fdfdoc($bytes, 12); }) === 'no exception' ? 'prefix read' : 'prefix refused', "\n";
echo thrown(function () use ($dir) { new_fdfdoc("$dir/missing.fdf"); }) !== 'no exception' ? 'missing file refused' : '', "\n";

// An SDF document is taken over; a filter is handed over.
$sdf = new_sdfdoc("$dir/a.fdf");
$taken = new_fdfdoc($sdf);
echo thrown(function () use ($sdf) { sdfdoc_ismodified($sdf); }), "\n";
$filter = new_mappedfile("$dir/a.fdf");
$from_filter = new_fdfdoc($filter);
echo 'filter owner after: ', var_export(filter_m_owner_get($filter), true), "\n";
file_put_contents("$dir/junk.fdf", 'not an FDF file');
$junk = new_mappedfile("$dir/junk.fdf");
echo thrown(function () use ($junk) { new_fdfdoc($junk); }) !== 'no exception' ? 'junk refused' : '', "\n";
echo 'filter owner after a failure: ', var_export(filter_m_owner_get($junk), true), "\n";

// Copies move the ownership; raw handles.
$owner = new_fdfdoc();
fdfdoc_fieldcreate($owner, 'k', Field_e_text, 'v');
$moved = new_fdfdoc($owner);
fdfdoc_close($owner);   // a view now: nothing happens
echo walk_fdf($moved), "\n";
$owner = null;
echo walk_fdf($moved), "\n";
$raw = fdfdoc_mp_doc_get($moved);
echo get_resource_type($raw), "\n";
$view = new_fdfdoc($raw, false);
$own = new_fdfdoc($raw, true);
fdfdoc_close($moved);
echo walk_fdf($own), "\n";
echo thrown(function () use ($view) { walk_fdf($view); }) !== 'no exception' ? 'view of a closed document refused' : '', "\n";
fdfdoc_mp_doc_set($view, fdfdoc_mp_doc_get($own));
echo walk_fdf($view), "\n";
// The document seen as its SDF document: a borrowed view.
$sdfview = fdfdoc_getsdfdoc($own);
echo get_resource_type($sdfview), ' ', swig_VelmoraPHP_get_newobject($sdfview), ' ', sdfdoc_getheader($sdfview), "\n";
echo get_resource_type(fdfdoc_gettrailer($own)), ' ', get_resource_type(fdfdoc_getroot($own)), ' ', get_resource_type(fdfdoc_getfdf($own)), ' ', var_export(fdfdoc_getid($own), true), "\n";
$id = sdfdoc_createindirectarray($sdfview);
obj_pushbackstring($id, 'one');
obj_pushbackstring($id, 'two');
fdfdoc_setid($own, $id);
echo obj_size(fdfdoc_getid($own)), "\n";

// Fields by name, iterators from a name, FDF fields made from dictionaries.
$empty = fdfdoc_getfield($own, 'nobody');
echo get_resource_type($empty), ' ', var_export(fdffield_getname($empty), true), ' ', var_export(fdffield_getvalue($empty), true), ' ', var_export(fdffield_getsdfobj($empty), true), "\n";
echo thrown(function () use ($empty, $id) { fdffield_setvalue($empty, $id); }), "\n";
$doc = $sources['bytes'];
$it = fdfdoc_getfielditerator($doc, 'person.agrees');
echo fdffield_getname(fdffielditerator_current($it)), "\n";
$it = fdfdoc_getfielditerator($doc, 'nobody');
echo var_export(fdffielditerator_hasnext($it), true), "\n";
$agrees = fdfdoc_getfield($doc, 'person.agrees');
$copy = new_fdffield($agrees);
$dict = fdffield_getsdfobj($agrees);
echo fdffield_getname($copy), ' ', fdffield_getname(new_fdffield($dict)), ' ', obj_getname(fdffield_findattribute($copy, 'V')), "\n";
fdffield_setvalue($copy, sdfdoc_createindirectname(fdfdoc_getsdfdoc($doc), 'Off'));
echo walk_fdf($doc), "\n";
echo thrown(function () use ($copy) { fdffield_findattribute($copy, null); }), "\n";
$blank = new_fdffield();
echo var_export(fdffield_getname($blank), true), "\n";
foreach (glob("$dir/*") as $file) unlink($file);
rmdir($dir);
--EXPECT--
_p_korvane__FDF__FDFDoc false
_p_korvane__FDF__FDFField person.name name
-3 QVX_FDFDocFieldCreateFromString: an FDF field named "person.name" exists already
true person.name=Ann, person.agrees=/Yes, empty=null, obj=x
%FDF-1.2 true false
true
path: person.name=Ann, person.agrees=/Yes, empty=null, obj=x file form.pdf false
bytes: person.name=Ann, person.agrees=/Yes, empty=null, obj=x file form.pdf false
filter: person.name=Ann, person.agrees=/Yes, empty=null, obj=x file form.pdf false
sdfdoc: person.name=Ann, person.agrees=/Yes, empty=null, obj=x file form.pdf false
xfdf: person.name=Ann, person.agrees=Yes, empty=null, obj=x file form.pdf false
-3 count 310 is outside the string's 309 bytes
-3 count -1 is outside the string's 309 bytes
prefix refused
missing file refused
-3 QVX_SDFDocIsModified: null document
filter owner after: false
junk refused
filter owner after a failure: true
k=v
k=v
_p_QVX_FDFDoc
k=v
view of a closed document refused
k=v
_p_korvane__SDF__SDFDoc 0 %FDF-1.2
_p_korvane__SDF__Obj _p_korvane__SDF__Obj _p_korvane__SDF__Obj NULL
2
_p_korvane__FDF__FDFField '' NULL NULL
-3 QVX_FDFFieldSetValue: the FDF field is empty
person.agrees
false
person.agrees person.agrees Yes
person.name=Ann, person.agrees=/Off, empty=null, obj=x
-3 QVX_FDFFieldFindAttribute: null attribute name
''
