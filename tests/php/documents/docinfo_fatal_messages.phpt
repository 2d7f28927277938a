--TEST--
Document information, viewer preferences and page labels: overload and type errors end the script with their messages
--FILE--
<?php
$cases = array(
    'new_pdfdocinfo(null);',
    'new_pdfdocinfo(5);',
    'new_pdfdocinfo(new_rect());',
    'new_pdfdocinfo(new_pdfdocinfo(), 1);',
    'pdfdocinfo_gettitle(null);',
    'pdfdocinfo_getproducerobj(new_obj());',
    'pdfdocinfo_setauthor(new_pdfdocviewprefs(), "a");',
    'pdfdocinfo_setcreationdate(new_pdfdocinfo(), null);',
    'pdfdocinfo_setmoddate(new_pdfdocinfo(), new_rect());',
    'pdfdocinfo_mp_info_set(new_pdfdocinfo(), null);',
    'pdfdocinfo_mp_info_set(new_pdfdocinfo(), pdfdocviewprefs_mp_prefs_get(new_pdfdocviewprefs()));',
    'pdfdoc_getdocinfo(new_sdfdoc());',
    'pdfdoc_getdocinfo(null);',
    'new_pdfdocviewprefs(null);',
    'new_pdfdocviewprefs("x");',
    'new_pdfdocviewprefs(new_pdfdocinfo());',
    'pdfdocviewprefs_getpagemode(null);',
    'pdfdocviewprefs_setpagemode(new_obj(), 1);',
    'pdfdocviewprefs_getpref(new_pdfdocinfo(), 1);',
    'pdfdocviewprefs_mp_prefs_set(new_pdfdocviewprefs(), null);',
    'pdfdoc_getviewprefs(new_pdfdocviewprefs());',
    'new_pagelabel(null);',
    'new_pagelabel(null, 4);',
    'new_pagelabel(null, 4, 9);',
    'new_pagelabel(5);',
    'new_pagelabel(new_obj(), "4");',
    'new_pagelabel(new_obj(), 4.0);',
    'new_pagelabel(new_obj(), 4, "9");',
    'pagelabel_create(null, 0);',
    'pagelabel_create(new_pdfdoc(), 0);',
    'pagelabel_create(new_sdfdoc(), "0");',
    'pagelabel_create(new_sdfdoc(), 0, 5);',
    'pagelabel_create(new_sdfdoc(), 0, "p", "1");',
    'pagelabel_create(new_sdfdoc());',
    'pagelabel_isvalid(null);',
    'pagelabel_getstyle(new_obj());',
    'pagelabel_getlabeltitle(new_pdfdocinfo(), 1);',
    'pdfdoc_setpagelabel(new_pdfdoc(), 1, null);',
    'pdfdoc_setpagelabel(new_pdfdoc(), 1, new_obj());',
    'pdfdoc_getpagelabel(new_sdfdoc(), 1);',
    'pdfdoc_removepagelabel(null, 1);',
);
foreach ($cases as $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($code) . ' 2>&1');
    if (preg_match('/Fatal error: (.*) in Command line code on line \d+/', $out, $m)) echo $m[1], "\n";
    else echo trim($out), "\n";
}
// Functions without overloads given another count warn and return null.
var_dump(pdfdocinfo_gettitle(), pdfdocviewprefs_getpref(new_pdfdocviewprefs()), pagelabel_getstart());
--EXPECTF--
Type error in argument 1 of new_PDFDocInfo. Expected SWIGTYPE_p_korvane__PDF__PDFDocInfo
No matching function for overloaded 'new_PDFDocInfo'
No matching function for overloaded 'new_PDFDocInfo'
No matching function for overloaded 'new_PDFDocInfo'
this pointer is NULL
Type error in argument 1 of PDFDocInfo_GetProducerObj. Expected SWIGTYPE_p_korvane__PDF__PDFDocInfo
Type error in argument 1 of PDFDocInfo_SetAuthor. Expected SWIGTYPE_p_korvane__PDF__PDFDocInfo
Type error in argument 2 of PDFDocInfo_SetCreationDate. Expected SWIGTYPE_p_korvane__PDF__Date
Type error in argument 2 of PDFDocInfo_SetModDate. Expected SWIGTYPE_p_korvane__PDF__Date
Type error in argument 2 of PDFDocInfo_mp_info_set. Expected SWIGTYPE_p_QVX_PDFDocInfo
Type error in argument 2 of PDFDocInfo_mp_info_set. Expected SWIGTYPE_p_QVX_PDFDocInfo
Type error in argument 1 of PDFDoc_GetDocInfo. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
this pointer is NULL
Type error in argument 1 of new_PDFDocViewPrefs. Expected SWIGTYPE_p_korvane__PDF__PDFDocViewPrefs
No matching function for overloaded 'new_PDFDocViewPrefs'
No matching function for overloaded 'new_PDFDocViewPrefs'
this pointer is NULL
Type error in argument 1 of PDFDocViewPrefs_SetPageMode. Expected SWIGTYPE_p_korvane__PDF__PDFDocViewPrefs
Type error in argument 1 of PDFDocViewPrefs_GetPref. Expected SWIGTYPE_p_korvane__PDF__PDFDocViewPrefs
Type error in argument 2 of PDFDocViewPrefs_mp_prefs_set. Expected SWIGTYPE_p_QVX_PDFDocViewPrefs
Type error in argument 1 of PDFDoc_GetViewPrefs. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
Type error in argument 1 of new_PageLabel. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 1 of new_PageLabel. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 1 of new_PageLabel. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'new_PageLabel'
No matching function for overloaded 'new_PageLabel'
No matching function for overloaded 'new_PageLabel'
No matching function for overloaded 'new_PageLabel'
Type error in argument 1 of PageLabel_Create. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
No matching function for overloaded 'PageLabel_Create'
No matching function for overloaded 'PageLabel_Create'
No matching function for overloaded 'PageLabel_Create'
No matching function for overloaded 'PageLabel_Create'
No matching function for overloaded 'PageLabel_Create'
this pointer is NULL
Type error in argument 1 of PageLabel_GetStyle. Expected SWIGTYPE_p_korvane__PDF__PageLabel
Type error in argument 1 of PageLabel_GetLabelTitle. Expected SWIGTYPE_p_korvane__PDF__PageLabel
Type error in argument 3 of PDFDoc_SetPageLabel. Expected SWIGTYPE_p_korvane__PDF__PageLabel
Type error in argument 3 of PDFDoc_SetPageLabel. Expected SWIGTYPE_p_korvane__PDF__PageLabel
Type error in argument 1 of PDFDoc_GetPageLabel. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
this pointer is NULL

Warning: Wrong parameter count for pdfdocinfo_gettitle() in %s on line %d

Warning: Wrong parameter count for pdfdocviewprefs_getpref() in %s on line %d

Warning: Wrong parameter count for pagelabel_getstart() in %s on line %d
NULL
NULL
NULL
