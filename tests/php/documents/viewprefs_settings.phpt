--TEST--
Viewer preferences: every constant set, saved, reopened and read back; flags and direction as booleans; values outside the tables as core errors; the constructor forms and the raw handle; a real file's page mode
--FILE--
<?php
function attempt($what, $call) {
    try { $r = $call(); echo "$what: ", var_export($r, true), "\n"; }
    catch (Exception $e) { printf("%s: %s (%d)\n", $what, $e->getMessage(), $e->getCode()); }
}
function reopened($doc) {
    $bytes = pdfdoc_save($doc, 0);
    return new_pdfdoc($bytes, strlen($bytes));
}
$doc = new_pdfdoc();
pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc));
$prefs = pdfdoc_getviewprefs($doc);
printf("%s, owned %d\n", get_resource_type($prefs), swig_VelmoraPHP_get_newobject($prefs));
printf("defaults: mode %d, layout %d, after full screen %d, direction %s, areas %d %d %d %d\n",
    pdfdocviewprefs_getpagemode($prefs), pdfdocviewprefs_getlayoutmode($prefs),
    pdfdocviewprefs_getnonfullscreenpagemode($prefs), var_export(pdfdocviewprefs_getdirection($prefs), true),
    pdfdocviewprefs_getviewarea($prefs), pdfdocviewprefs_getviewclip($prefs), pdfdocviewprefs_getprintarea($prefs),
    pdfdocviewprefs_getprintclip($prefs));

// Each setting through every value its constants name, read back after a save.
$modes = array('UseNone', 'UseThumbs', 'UseBookmarks', 'FullScreen', 'UseOC', 'UseAttachments');
$layouts = array('Default', 'SinglePage', 'OneColumn', 'TwoColumnLeft', 'TwoColumnRight', 'TwoPageLeft', 'TwoPageRight');
$boxes = array('media', 'crop', 'bleed', 'trim', 'art');
$settings = array(
    'pagemode' => array('PDFDocViewPrefs_e_', $modes),
    'layoutmode' => array('PDFDocViewPrefs_e_', $layouts),
    'nonfullscreenpagemode' => array('PDFDocViewPrefs_e_', $modes),
    'viewarea' => array('Page_e_', $boxes),
    'viewclip' => array('Page_e_', $boxes),
    'printarea' => array('Page_e_', $boxes),
    'printclip' => array('Page_e_', $boxes),
);
foreach ($settings as $setting => $table) {
    $line = array();
    foreach ($table[1] as $name) {
        $value = constant($table[0] . $name);
        try {
            call_user_func("pdfdocviewprefs_set$setting", $prefs, $value);
        } catch (Exception $e) {
            $line[] = "$name refused";
            continue;
        }
        $again = reopened($doc);  // a view does not keep its document alive
        $back = call_user_func("pdfdocviewprefs_get$setting", pdfdoc_getviewprefs($again));
        $line[] = $back === $value ? "$name=$value" : "$name read as " . var_export($back, true);
    }
    echo "$setting: ", implode(', ', $line), "\n";
}
$root = pdfdoc_getroot($doc);
$vp = obj_findobj($root, 'ViewerPreferences');
printf("in the file: /PageMode /%s, /PageLayout /%s, /NonFullScreenPageMode /%s, /PrintClip /%s\n",
    obj_getname(obj_findobj($root, 'PageMode')), obj_getname(obj_findobj($root, 'PageLayout')),
    obj_getname(obj_findobj($vp, 'NonFullScreenPageMode')), obj_getname(obj_findobj($vp, 'PrintClip')));
pdfdocviewprefs_setlayoutmode($prefs, PDFDocViewPrefs_e_Default);
echo 'the default layout removes the entry: ', var_export(obj_findobj($root, 'PageLayout'), true), "\n";

// The six flags, each set alone; the values are the engine's boolean conversion.
$flags = array('HideToolbar', 'HideMenubar', 'HideWindowUI', 'FitWindow', 'CenterWindow', 'DisplayDocTitle');
foreach ($flags as $i => $name) {
    $one = new_pdfdoc();
    $p = pdfdoc_getviewprefs($one);
    pdfdocviewprefs_setpref($p, constant("PDFDocViewPrefs_e_$name"), 1);
    $again = reopened($one);
    $read = pdfdoc_getviewprefs($again);
    $states = array();
    foreach ($flags as $j => $other) $states[] = pdfdocviewprefs_getpref($read, $j) ? 1 : 0;
    printf("%-15s = %d: %s\n", $name, constant("PDFDocViewPrefs_e_$name"), implode('', $states));
}
$truths = array();
foreach (array(true, 1, 'yes', 0, '0', '', null, 0.0) as $v) {
    pdfdocviewprefs_setpref($prefs, PDFDocViewPrefs_e_FitWindow, $v);
    $truths[] = var_export(pdfdocviewprefs_getpref($prefs, PDFDocViewPrefs_e_FitWindow), true);
}
echo 'fit window after true, 1, "yes", 0, "0", "", null, 0.0: ', implode(' ', $truths), "\n";
pdfdocviewprefs_setdirection($prefs, false);
$again = reopened($doc);
$read = pdfdoc_getviewprefs($again);
printf("direction false: %s, /%s; true again: ", var_export(pdfdocviewprefs_getdirection($read), true),
    obj_getname(obj_findobj(obj_findobj(pdfdoc_getroot($doc), 'ViewerPreferences'), 'Direction')));
pdfdocviewprefs_setdirection($prefs, 1);
echo var_export(pdfdocviewprefs_getdirection($prefs), true), "\n";

// Integers as the engine converts them; values outside the tables are the core's errors.
pdfdocviewprefs_setpagemode($prefs, '3');
echo 'page mode "3": ', pdfdocviewprefs_getpagemode($prefs), "\n";
attempt('page mode 6', function () use ($prefs) { pdfdocviewprefs_setpagemode($prefs, 6); });
attempt('page mode 2**32 + 1', function () use ($prefs) { pdfdocviewprefs_setpagemode($prefs, 4294967297); return pdfdocviewprefs_getpagemode($prefs); });
attempt('layout -1', function () use ($prefs) { pdfdocviewprefs_setlayoutmode($prefs, -1); });
attempt('view area 5', function () use ($prefs) { pdfdocviewprefs_setviewarea($prefs, 5); });
attempt('flag 6', function () use ($prefs) { return pdfdocviewprefs_getpref($prefs, 6); });
echo 'after the refusals: mode ', pdfdocviewprefs_getpagemode($prefs), ', view area ', pdfdocviewprefs_getviewarea($prefs), "\n";

// The object is the catalog; the constructor forms and the raw handle.
printf("getsdfobj: the catalog %s\n", var_export(obj_getobjnum(pdfdocviewprefs_getsdfobj($prefs)) === obj_getobjnum($root), true));
$none = new_pdfdocviewprefs();
printf("new_pdfdocviewprefs(): %s, box %s\n", get_resource_type($none), get_resource_type(pdfdocviewprefs_mp_prefs_get($none)));
attempt('its page mode', function () use ($none) { return pdfdocviewprefs_getpagemode($none); });
$set = new_objset();
$dict = objset_createdict($set);
$over = new_pdfdocviewprefs($dict);
pdfdocviewprefs_setpref($over, PDFDocViewPrefs_e_HideMenubar, true);
pdfdocviewprefs_setpagemode($over, PDFDocViewPrefs_e_UseAttachments);
printf("a view over a dictionary writes into it: /%s, hide menubar %s\n", obj_getname(obj_findobj($dict, 'PageMode')),
    var_export(obj_getbool(obj_findobj(obj_findobj($dict, 'ViewerPreferences'), 'HideMenubar')), true));
$copy = new_pdfdocviewprefs($prefs);
$boxed = new_pdfdocviewprefs(pdfdocviewprefs_mp_prefs_get($prefs));
pdfdocviewprefs_mp_prefs_set($none, pdfdocviewprefs_mp_prefs_get($over));
printf("copy %d, boxed %d, stored handle %d\n", pdfdocviewprefs_getpagemode($copy), pdfdocviewprefs_getpagemode($boxed),
    pdfdocviewprefs_getpagemode($none));
unset($copy, $boxed, $none);
echo 'freeing views leaves the document: ', pdfdocviewprefs_getpagemode($prefs), "\n";
unset($doc, $root, $vp);
attempt('after the document', function () use ($prefs) { return pdfdocviewprefs_getpagemode($prefs); });

// A real file.
$file = new_pdfdoc(getenv('VLM_PHPT_DIR') . '/fixtures/qpdf__qtest__qpdf__merge-three-files-1.pdf');
$fp = pdfdoc_getviewprefs($file);
printf("real file: page mode %d (bookmarks %d), layout %d, fit window %s\n", pdfdocviewprefs_getpagemode($fp),
    PDFDocViewPrefs_e_UseBookmarks, pdfdocviewprefs_getlayoutmode($fp), var_export(pdfdocviewprefs_getpref($fp, PDFDocViewPrefs_e_FitWindow), true));
--EXPECT--
_p_korvane__PDF__PDFDocViewPrefs, owned 1
defaults: mode 0, layout 0, after full screen 0, direction true, areas 1 1 1 1
pagemode: UseNone=0, UseThumbs=1, UseBookmarks=2, FullScreen=3, UseOC=4, UseAttachments=5
layoutmode: Default=0, SinglePage=1, OneColumn=2, TwoColumnLeft=3, TwoColumnRight=4, TwoPageLeft=5, TwoPageRight=6
nonfullscreenpagemode: UseNone=0, UseThumbs=1, UseBookmarks=2, FullScreen refused, UseOC=4, UseAttachments refused
viewarea: media=0, crop=1, bleed=2, trim=3, art=4
viewclip: media=0, crop=1, bleed=2, trim=3, art=4
printarea: media=0, crop=1, bleed=2, trim=3, art=4
printclip: media=0, crop=1, bleed=2, trim=3, art=4
in the file: /PageMode /UseAttachments, /PageLayout /TwoPageRight, /NonFullScreenPageMode /UseOC, /PrintClip /ArtBox
the default layout removes the entry: NULL
HideToolbar     = 0: 100000
HideMenubar     = 1: 010000
HideWindowUI    = 2: 001000
FitWindow       = 3: 000100
CenterWindow    = 4: 000010
DisplayDocTitle = 5: 000001
fit window after true, 1, "yes", 0, "0", "", null, 0.0: true true true false false false false false
direction false: false, /R2L; true again: true
page mode "3": 3
page mode 6: QVX_PDFDocViewPrefsSetPageMode: page mode 6 is none of 0 to 5 (-3)
page mode 2**32 + 1: 1
layout -1: QVX_PDFDocViewPrefsSetLayoutMode: layout -1 is none of 0 to 6 (-3)
view area 5: QVX_PDFDocViewPrefsSetViewArea: box 5 is none of 0 to 4 (-3)
flag 6: QVX_PDFDocViewPrefsGetPref: viewer preference 6 is none of 0 to 5 (-3)
after the refusals: mode 1, view area 4
getsdfobj: the catalog true
new_pdfdocviewprefs(): _p_korvane__PDF__PDFDocViewPrefs, box _p_QVX_PDFDocViewPrefs
its page mode: QVX_PDFDocViewPrefsGetPageMode: null viewer preferences (-3)
a view over a dictionary writes into it: /UseAttachments, hide menubar true
copy 1, boxed 1, stored handle 5
freeing views leaves the document: 1
after the document: QVX_PDFDocViewPrefsGetPageMode: invalid viewer preferences handle: its document or dictionary is gone, or the value is none (-3)
real file: page mode 2 (bookmarks 2), layout 0, fit window false
