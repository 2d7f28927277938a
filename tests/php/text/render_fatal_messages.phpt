--TEST--
PDFRasterizer and PDFDraw: type errors and overload messages end the script with their messages; another argument count warns
--FILE--
<?php
$setup = '$doc = new_pdfdoc(); pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc)); $p = pdfdoc_getpage($doc, 1); ' .
    '$r = new_pdfrasterizer(); $d = new_pdfdraw(); $m = new_matrix2d(); ';
$cases = array(
    'new_pdfrasterizer(1.0);',
    'pdfrasterizer_rasterize($r, $p, 1.0, 1, 1, 1, false, $m);',
    'pdfrasterizer_rasterize($r, $p, 1, 1, 1, 1, 0, $m);',
    'pdfrasterizer_rasterize($r, $p, 1, 1, 1, 1, false, $m, null, null, null);',
    'pdfrasterizer_rasterize($r, null, 1, 1, 1, 1, false, $m);',
    'pdfrasterizer_rasterize($r, $p, 1, 1, 1, 1, false, null);',
    'pdfrasterizer_rasterize($r, $p, 1, 1, 1, 1, false, $m, new_rect(), $m);',
    'pdfrasterizer_rasterize($d, $p, 1, 1, 1, 1, false, $m);',
    'pdfrasterizer_setimagesmoothing($r, 1);',
    'pdfrasterizer_setcaching($r, 1);',
    'pdfrasterizer_setdrawannotations(null, true);',
    'pdfrasterizer_setgamma($d, 2.0);',
    'pdfrasterizer_setocgcontext($r, new_rect());',
    'pdfrasterizer_seterrorreportproc($r, new_rect());',
    'pdfrasterizer_mp_rast_set($r, null);',
    'pdfrasterizer_mp_rast_set($r, pdfdraw_mp_draw_get($d));',
    'new_pdfdraw(150);',
    'pdfdraw_setimagesize($d, 800, 600, 1);',
    'pdfdraw_setimagesmoothing($d, 1, false);',
    'pdfdraw_setcaching($d, 0);',
    'pdfdraw_export($d, $p, null);',
    'pdfdraw_export($d, $p, "x.png", "PNG", null);',
    'pdfdraw_export($d, null, "x.png");',
    'pdfdraw_export($d, $p, 5);',
    'pdfdraw_export($d, $p);',
    'pdfdraw_getbitmap($d, null);',
    'pdfdraw_getbitmap($d, $p, 1.0);',
    'pdfdraw_getbitmap($d, $p, PDFDraw_e_rgb, 1);',
    'pdfdraw_getbitmap($d);',
    'pdfdraw_setocgcontext($d, new_rect());',
    'pdfdraw_seterrorreportproc($d, new_rect());',
    'pdfdraw_mp_draw_set($d, null);',
    'pdfdraw_setdpi(null, 1);',
    'pdfdraw_setdpi($r, 1);',
);
foreach ($cases as $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($setup . $code) . ' 2>&1');
    if (preg_match('/Fatal error: (.*) in Command line code on line \d+/', $out, $m)) echo $m[1], "\n";
    else echo trim($out), "\n";
}
// Single-form functions convert any kind; another argument count warns.
$r = new_pdfrasterizer();
pdfrasterizer_setdrawannotations($r, 0);
pdfrasterizer_setgamma($r, 2);
$d = new_pdfdraw();
pdfdraw_setdpi($d, 150);
pdfdraw_setgamma($d, "2");
var_dump(pdfdraw_setdpi($d), pdfrasterizer_setgamma($r));
--EXPECTF--
No matching function for overloaded 'new_PDFRasterizer'
No matching function for overloaded 'PDFRasterizer_Rasterize'
No matching function for overloaded 'PDFRasterizer_Rasterize'
No matching function for overloaded 'PDFRasterizer_Rasterize'
Type error in argument 2 of PDFRasterizer_Rasterize. Expected SWIGTYPE_p_korvane__PDF__Page
Type error in argument 8 of PDFRasterizer_Rasterize. Expected SWIGTYPE_p_korvane__Common__Matrix2D
No matching function for overloaded 'PDFRasterizer_Rasterize'
No matching function for overloaded 'PDFRasterizer_Rasterize'
No matching function for overloaded 'PDFRasterizer_SetImageSmoothing'
No matching function for overloaded 'PDFRasterizer_SetCaching'
this pointer is NULL
Type error in argument 1 of PDFRasterizer_SetGamma. Expected SWIGTYPE_p_korvane__PDF__PDFRasterizer
Type error in argument 2 of PDFRasterizer_SetOCGContext. Expected SWIGTYPE_p_korvane__PDF__OCG__Context
Type error in argument 2 of PDFRasterizer_SetErrorReportProc. Expected SWIGTYPE_p_korvane__PDF__Callback
Type error in argument 2 of PDFRasterizer_mp_rast_set. Expected SWIGTYPE_p_QVX_PDFRasterizer
Type error in argument 2 of PDFRasterizer_mp_rast_set. Expected SWIGTYPE_p_QVX_PDFRasterizer
No matching function for overloaded 'new_PDFDraw'
No matching function for overloaded 'PDFDraw_SetImageSize'
No matching function for overloaded 'PDFDraw_SetImageSmoothing'
No matching function for overloaded 'PDFDraw_SetCaching'
Type error in argument 3 of PDFDraw_Export. Expected SWIGTYPE_p_korvane__Filters__Filter
Type error in argument 5 of PDFDraw_Export. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 2 of PDFDraw_Export. Expected SWIGTYPE_p_korvane__PDF__Page
No matching function for overloaded 'PDFDraw_Export'
No matching function for overloaded 'PDFDraw_Export'
Type error in argument 2 of PDFDraw_GetBitmap. Expected SWIGTYPE_p_korvane__PDF__Page
No matching function for overloaded 'PDFDraw_GetBitmap'
No matching function for overloaded 'PDFDraw_GetBitmap'
No matching function for overloaded 'PDFDraw_GetBitmap'
Type error in argument 2 of PDFDraw_SetOCGContext. Expected SWIGTYPE_p_korvane__PDF__OCG__Context
Type error in argument 2 of PDFDraw_SetErrorReportProc. Expected SWIGTYPE_p_korvane__PDF__Callback
Type error in argument 2 of PDFDraw_mp_draw_set. Expected SWIGTYPE_p_QVX_PDFDraw
this pointer is NULL
Type error in argument 1 of PDFDraw_SetDPI. Expected SWIGTYPE_p_korvane__PDF__PDFDraw

Warning: Wrong parameter count for pdfdraw_setdpi() in %s on line %d

Warning: Wrong parameter count for pdfrasterizer_setgamma() in %s on line %d
NULL
NULL
