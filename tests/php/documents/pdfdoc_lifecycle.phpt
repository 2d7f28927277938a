--TEST--
PDF documents: every way to make one, shallow copies and take-overs surviving the other's close, the SDF view, raw handles that never give a document two owners, closing and saving in every form
--INI--
velmora_host.test=1
--FILE--
<?php
function live($kind) { $h = velmora_test_handles($kind); return $h['live']; }
function attempt($what, $call) {
    try {
        $r = $call();
        echo "$what: ", is_resource($r) ? get_resource_type($r) : (is_float($r) ? sprintf('%g', $r) : var_export($r, true)), "\n";
    }
    catch (Exception $e) { printf("%s: %s (%d)\n", $what, $e->getMessage(), $e->getCode()); }
}
function one_page($w) {
    $d = new_pdfdoc();
    pdfdoc_pagepushback($d, pdfdoc_pagecreate($d, new_rect(0.0, 0.0, (float)$w, 10.0)));
    return $d;
}
function width($doc) { return rect_getx2(page_getmediabox(pdfdoc_getpage($doc, 1))); }
$docs = live('PDFDoc');

// A shallow copy: one document, two handles; each survives the other's close.
$a = one_page(100);
$copy = new_pdfdoc($a);
printf("copy: owned %d, live handles %+d\n", swig_VelmoraPHP_get_newobject($copy), live('PDFDoc') - $docs);
pdfdoc_pagepushback($copy, pdfdoc_pagecreate($copy));
pdfdoc_close($a);
printf("after closing the first: the copy has %d pages, width %g\n", pdfdoc_getpagecount($copy), width($copy));
attempt('the closed one', function () use ($a) { return pdfdoc_getpagecount($a); });
pdfdoc_close($a);  // again: a null handle, nothing to release
unset($a);
$b = new_pdfdoc($copy);
unset($copy);
printf("the copy released, its copy: %d pages\n", pdfdoc_getpagecount($b));
unset($b);
printf("all released: live handles %+d\n", live('PDFDoc') - $docs);

// A take-over through the SDF view: the first object is left with no handle.
$a = one_page(200);
$view = pdfdoc_getsdfdoc($a);
echo get_resource_type($view), ' owned ', swig_VelmoraPHP_get_newobject($view), ', objects ', sdfdoc_xrefsize($view), "\n";
attempt('closing the view', function () use ($view) { sdfdoc_close($view); });
$taken = new_pdfdoc($view);
printf("taken over: width %g\n", width($taken));
attempt('the first one', function () use ($a) { return pdfdoc_getpagecount($a); });
unset($view, $a);
printf("the first one released: width %g still\n", width($taken));
// ... and from an SDF document of its own, left with no handle.
$sdf = new_sdfdoc();
obj_putname(sdfdoc_gettrailer($sdf), 'Kind', 'mine');
$from_sdf = new_pdfdoc($sdf);
echo 'from an SDF document: ', obj_getname(obj_findobj(pdfdoc_gettrailer($from_sdf), 'Kind')), ', pages ', pdfdoc_getpagecount($from_sdf), "\n";
attempt('the SDF document', function () use ($sdf) { return sdfdoc_xrefsize($sdf); });
unset($sdf);

// The SDF view lives on the document: releasing the document's variable
// first keeps the document while the view lives.
$view = pdfdoc_getsdfdoc(one_page(300));
printf("a view outliving its document's variable: %d objects\n", sdfdoc_xrefsize($view));
unset($view);
unset($taken, $from_sdf);
printf("released: live handles %+d\n", live('PDFDoc') - $docs);

// Raw handles. pdfdoc_createinternal gives a document of its own handle,
// borrowed by the script, released with its resource.
$a = one_page(400);
$box = pdfdoc_gethandleinternal($a);
echo get_resource_type($box), ' owned ', swig_VelmoraPHP_get_newobject($box), "\n";
$internal = pdfdoc_createinternal($box);
printf("internal: owned %d, width %g, live %+d\n", swig_VelmoraPHP_get_newobject($internal), width($internal), live('PDFDoc') - $docs);
pdfdoc_close($internal);
printf("closing it leaves the first: width %g\n", width($a));
unset($internal);
$raw = pdfdoc_mp_doc_get($a);
echo get_resource_type($raw), ' owned ', swig_VelmoraPHP_get_newobject($raw), "\n";
$other = one_page(500);
pdfdoc_mp_doc_set($other, $raw);  // a share of its own; the 500 document goes
printf("mp_doc_set: width %g, live %+d\n", width($other), live('PDFDoc') - $docs);
unset($a);
printf("the first released: the other still has width %g\n", width($other));
unset($other, $raw);
printf("released: live handles %+d\n", live('PDFDoc') - $docs);
attempt('createinternal of a stale box', function () use ($box) { return pdfdoc_createinternal($box); });

// Opening from bytes: the count must lie within the string.
$bytes = pdfdoc_save(one_page(600), 0);
foreach (array('all' => strlen($bytes), 'one past' => strlen($bytes) + 1, 'negative' => -1) as $label => $count)
    attempt("bytes, count $label", function () use ($bytes, $count) {
        try { return width(new_pdfdoc($bytes, $count)); }
        catch (Exception $e) { throw new Exception(preg_replace('/\d{3,}/', 'N', $e->getMessage()), $e->getCode()); }
    });
attempt('a missing file', function () { return new_pdfdoc('/nonexistent/vlm.pdf'); });
attempt('a path holding a zero byte', function () { return new_pdfdoc("a\0b"); });
attempt('not a PDF', function () { return new_pdfdoc('garbage', 7); });

// Saving: memory (every byte), file, a filter; the SDF flags.
$doc = one_page(700);
$s = pdfdoc_save($doc, SDFDoc_e_compatibility | SDFDoc_e_hex_strings);
var_dump(substr($s, 0, 8), strpos($s, "\nxref\n") !== false, pdfdoc_ismodified($doc), pdfdoc_hasrepairedxref($doc), pdfdoc_islinearized($doc));
$lin = pdfdoc_save($doc, SDFDoc_e_linearized);
var_dump(pdfdoc_islinearized(new_pdfdoc($lin, strlen($lin))));
$path = sys_get_temp_dir() . '/vlm-life-' . getmypid() . '.pdf';
pdfdoc_save($doc, $path, 0);
var_dump(pdfdoc_getfilename($doc) === $path);
$filters = live('Filter');
$mapped = new_mappedfile($path);
attempt('saving into an input filter', function () use ($doc, $mapped) { pdfdoc_save($doc, $mapped, 0); });
attempt('the filter afterwards', function () use ($mapped) { return filter_getname($mapped); });
// Saving into an output filter uses it for the call; opening from a filter
// consumes it, and the document keeps it.
$sink = new_filter(velmora_test_sink(), true);
pdfdoc_save($doc, $sink, SDFDoc_e_compatibility);
attempt('the sink afterwards', function () use ($sink) { return filter_getname($sink); });
$written = $path . '.sink';
pdfdoc_save($doc, new_filter(velmora_test_sink($written), true), 0);
printf("saved through a file sink: width %g\n", width(new_pdfdoc($written)));
unlink($written);
$fresh = new_mappedfile($path);
$opened = new_pdfdoc($fresh);
printf("opened from a filter: width %g; the filter owned by the script: %s, named %s\n", width($opened),
    var_export(filter_m_owner_get($fresh), true), filter_getname($fresh));
printf("core filters: %+d while the document lives\n", live('Filter') - $filters);
unset($opened, $fresh);
unlink($path);
printf("core filters: %+d after it went\n", live('Filter') - $filters);
--EXPECT--
copy: owned 1, live handles +2
after closing the first: the copy has 2 pages, width 100
the closed one: QVX_PDFDocGetPageCount: null document (-3)
the copy released, its copy: 2 pages
all released: live handles +0
_p_korvane__SDF__SDFDoc owned 0, objects 4
closing the view: SDFDoc_Close: this resource is a view of a document it does not own; the document stays open for its owner (-3)
taken over: width 200
the first one: QVX_PDFDocGetPageCount: null document (-3)
the first one released: width 200 still
from an SDF document: mine, pages 0
the SDF document: QVX_SDFDocXRefSize: null document (-3)
a view outliving its document's variable: 4 objects
released: live handles +0
_p_ptrdiff_t owned 1
internal: owned 0, width 400, live +2
closing it leaves the first: width 400
_p_QVX_PDFDoc owned 1
mp_doc_set: width 400, live +2
the first released: the other still has width 400
released: live handles +0
createinternal of a stale box: QVX_PDFDocCreateInternal: the value is not the handle of an open document (-3)
bytes, count all: 600
bytes, count one past: count N is outside the string's N bytes (-3)
bytes, count negative: count -1 is outside the string's N bytes (-3)
a missing file: QVX_PDFDocCreateFromUFilePath: cannot open the file '/nonexistent/vlm.pdf': No such file or directory (-3)
a path holding a zero byte: path contains a zero byte (-3)
not a PDF: QVX_PDFDocCreateFromBuffer: the file cannot be read as a PDF file: unable to find trailer dictionary while recovering damaged file (-3)
string(8) "%PDF-1.7"
bool(true)
bool(false)
bool(false)
bool(false)
bool(true)
bool(true)
saving into an input filter: QVX_PDFDocSaveStream: MappedFile is an input filter: a document is saved into an output filter (-3)
the filter afterwards: QVX_FilterGetName: invalid filter handle (the filter is gone) (-3)
the sink afterwards: QVX_FilterGetName: invalid filter handle (the filter is gone) (-3)
saved through a file sink: width 700
opened from a filter: width 700; the filter owned by the script: false, named MappedFile
core filters: +1 while the document lives
core filters: +0 after it went
