--TEST--
Document-level features and the initial page: type errors end the script with their messages; another argument count warns
--FILE--
<?php
$cases = array(
    'pdfdoc_gettriggeraction(null, 18);',
    'pdfdoc_gettriggeraction(new_sdfdoc(), 18);',
    'pdfdoc_getopenaction(new_obj());',
    'pdfdoc_setopenaction(new_pdfdoc(), null);',
    'pdfdoc_setopenaction(new_pdfdoc(), new_obj());',
    'pdfdoc_setopenaction(new_rect(), null);',
    'pdfdoc_addfileattachment(new_pdfdoc(), "key", null);',
    'pdfdoc_addfileattachment(new_pdfdoc(), "key", new_rect());',
    'pdfdoc_addfileattachment(null, "key", null);',
    'pdfdoc_istagged(new_pdfdocinfo());',
    'pdfdoc_getstructtree(null);',
    'pdfdoc_hasoc(new_sdfdoc());',
    'pdfdoc_getocgs(new_rect());',
    'pdfdoc_getocgconfig(null);',
    'pdfdoc_getocgconfig(new_pdfdocviewprefs());',
    'pdfdoc_addhighlights(new_obj(), "x");',
    'pdfdoc_generatethumbnails(new_pdfdocviewprefs(), 80);',
    'pdfdocviewprefs_setinitialpage(pdfdoc_getviewprefs(new_pdfdoc()), null);',
    'pdfdocviewprefs_setinitialpage(new_pdfdocviewprefs(), new_rect());',
    'pdfdocviewprefs_setinitialpage(null, null);',
    'pdfdocviewprefs_setinitialpage(new_pdfdoc(), null);',
);
foreach ($cases as $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($code) . ' 2>&1');
    if (preg_match('/Fatal error: (.*) in Command line code on line \d+/', $out, $m)) echo $m[1], "\n";
    else echo trim($out), "\n";
}
// Another argument count warns and returns null.
var_dump(pdfdoc_istagged(), pdfdoc_gettriggeraction(new_pdfdoc()), pdfdocviewprefs_setinitialpage(new_pdfdocviewprefs()));
--EXPECTF--
this pointer is NULL
Type error in argument 1 of PDFDoc_GetTriggerAction. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
Type error in argument 1 of PDFDoc_GetOpenAction. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
Type error in argument 2 of PDFDoc_SetOpenAction. Expected SWIGTYPE_p_korvane__PDF__Action
Type error in argument 2 of PDFDoc_SetOpenAction. Expected SWIGTYPE_p_korvane__PDF__Action
Type error in argument 1 of PDFDoc_SetOpenAction. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
Type error in argument 3 of PDFDoc_AddFileAttachment. Expected SWIGTYPE_p_korvane__PDF__FileSpec
Type error in argument 3 of PDFDoc_AddFileAttachment. Expected SWIGTYPE_p_korvane__PDF__FileSpec
this pointer is NULL
Type error in argument 1 of PDFDoc_IsTagged. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
this pointer is NULL
Type error in argument 1 of PDFDoc_HasOC. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
Type error in argument 1 of PDFDoc_GetOCGs. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
this pointer is NULL
Type error in argument 1 of PDFDoc_GetOCGConfig. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
Type error in argument 1 of PDFDoc_AddHighlights. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
Type error in argument 1 of PDFDoc_GenerateThumbnails. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
Type error in argument 2 of PDFDocViewPrefs_SetInitialPage. Expected SWIGTYPE_p_korvane__PDF__Destination
Type error in argument 2 of PDFDocViewPrefs_SetInitialPage. Expected SWIGTYPE_p_korvane__PDF__Destination
this pointer is NULL
Type error in argument 1 of PDFDocViewPrefs_SetInitialPage. Expected SWIGTYPE_p_korvane__PDF__PDFDocViewPrefs

Warning: Wrong parameter count for pdfdoc_istagged() in %s on line %d

Warning: Wrong parameter count for pdfdoc_gettriggeraction() in %s on line %d

Warning: Wrong parameter count for pdfdocviewprefs_setinitialpage() in %s on line %d
NULL
NULL
NULL
