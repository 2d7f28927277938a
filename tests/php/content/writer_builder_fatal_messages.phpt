--TEST--
content writer, element builder, the colours and fonts of graphics states and the element forms of the image-to-RGB filters: overload and type errors end the script with their messages
--FILE--
<?php
$setup = '$d = new_pdfdoc(); pdfdoc_pagepushback($d, pdfdoc_pagecreate($d)); $p = pdfdoc_getpage($d, 1); ' .
    '$sdf = pdfdoc_getsdfdoc($d); $w = new_elementwriter(); $b = new_elementbuilder(); $gs = new_gstate(); ' .
    '$c = new_colorpt(); $pc = new_patterncolor(); $img = new_image(); $f = font_create($sdf, 4); ';
$cases = array(
    'elementwriter_begin($w, $p, "1");',
    'elementwriter_begin($w, $sdf, 1);',
    'elementwriter_begin($w, null);',
    'elementwriter_begin($w, null, true);',
    'elementwriter_begin($w, null, 1);',
    'elementwriter_begin($w, null, 1, true);',
    'elementwriter_begin($w, null, 1, true, true);',
    'elementwriter_begin($w);',
    'elementwriter_begin($w, $p, 1, 1);',
    'elementwriter_writeelement($w, null);',
    'elementwriter_writeplacedelement($w, null);',
    'elementwriter_writeelement($w, $b);',
    'new_elementwriter(null);',
    'new_elementwriter($w);',
    'new_elementwriter($w, $w);',
    'elementwriter_mp_writer_set($w, null);',
    'elementwriter_end(null);',
    'elementwriter_flush($b);',
    'elementbuilder_createimage($b, $img, 1, 2, 3, 4);',
    'elementbuilder_createimage($b, null);',
    'elementbuilder_createimage($b, $img, null);',
    'elementbuilder_createimage($b, null, 1.0, 2.0, 3.0, 4.0);',
    'elementbuilder_createform($b, null);',
    'elementbuilder_createform($b, null, $d);',
    'elementbuilder_createform($b, $p, null);',
    'elementbuilder_createform($b, "page");',
    'elementbuilder_createshading($b, null);',
    'elementbuilder_reset($b, null);',
    'elementbuilder_createtextbegin($b, null, 12.0);',
    'elementbuilder_createtextbegin($b, $f, 12);',
    'elementbuilder_createtextbegin($b, $f);',
    'elementbuilder_createtextbegin($b, $b, 12.0);',
    'elementbuilder_createtextrun($b);',
    'elementbuilder_createtextrun($b, 65);',
    'elementbuilder_createtextrun($b, null);',
    'elementbuilder_createtextrun($b, "A", null, 12.0);',
    'elementbuilder_createtextrun($b, "A", $f, 12);',
    'elementbuilder_createtextrun($b, "A", $f);',
    'elementbuilder_createtextrun($b, "A", $c, 12.0);',
    'elementbuilder_createtextrun(null, "A");',
    'elementbuilder_createunicodetextrun($b, array("A", 1.5), 2);',
    'elementbuilder_createunicodetextrun($b, array(true), 1);',
    'elementbuilder_createunicodetextrun($b, array(null), 1);',
    'elementbuilder_createunicodetextrun($b, array(array()), 1);',
    'elementbuilder_createunicodetextrun($b, 1.5, 1);',
    'elementbuilder_createunicodetextrun(null, array(), 0);',
    'elementbuilder_createunicodetextrun($w, array(), 0);',
    'elementbuilder_createtextnewline($b, 1, 2);',
    'elementbuilder_arcto($b, 1, 2, 3, 4, 5, 6);',
    'elementbuilder_arcto($b, 1.0, 2.0, 3.0, 1, 0, 6.0, 7.0);',
    'elementbuilder_createpath($b, array(1), "");',
    'elementbuilder_mp_builder_set($b, null);',
    'elementbuilder_pathbegin(null);',
    'elementbuilder_pathbegin($w);',
    'gstate_setstrokecolor($gs, null);',
    'gstate_setfillcolor($gs, null, $c);',
    'gstate_setfillcolor($gs, $pc, null);',
    'gstate_setstrokecolor($gs, $c, $pc);',
    'gstate_setstrokecolor($gs, $pc, $c, $c);',
    'gstate_setstrokecolorspace($gs, null);',
    'gstate_setfillcolorspace($gs, null);',
    'gstate_setfont($gs, null, 12.0);',
    'gstate_setfont($gs, $c, 12.0);',
    'gstate_setfont(null, $f, 12.0);',
    'gstate_getfont(null);',
    'gstate_getfont($f);',
    'gstate_getfillcolor(null);',
    'gstate_getstrokepattern($w);',
    'element_getimagecolorspace(null);',
    'element_getshading($gs);',
    'new_image2rgb(null);',
    'new_image2rgba(null);',
    'new_image2rgba(null, true);',
    'new_image2rgba($img, 1);',
    'new_image2rgb();',
);
foreach ($cases as $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($setup . $code) . ' 2>&1');
    preg_match('/Fatal error: (.*) in Command line code on line \d+/', $out, $m);
    echo isset($m[1]) ? $m[1] : trim($out), "\n";
}
?>
--EXPECT--
No matching function for overloaded 'ElementWriter_Begin'
No matching function for overloaded 'ElementWriter_Begin'
Type error in argument 2 of ElementWriter_Begin. Expected SWIGTYPE_p_korvane__PDF__Page
Type error in argument 2 of ElementWriter_Begin. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 2 of ElementWriter_Begin. Expected SWIGTYPE_p_korvane__PDF__Page
Type error in argument 2 of ElementWriter_Begin. Expected SWIGTYPE_p_korvane__PDF__Page
Type error in argument 2 of ElementWriter_Begin. Expected SWIGTYPE_p_korvane__PDF__Page
No matching function for overloaded 'ElementWriter_Begin'
No matching function for overloaded 'ElementWriter_Begin'
Type error in argument 2 of ElementWriter_WriteElement. Expected SWIGTYPE_p_korvane__PDF__Element
Type error in argument 2 of ElementWriter_WritePlacedElement. Expected SWIGTYPE_p_korvane__PDF__Element
Type error in argument 2 of ElementWriter_WriteElement. Expected SWIGTYPE_p_korvane__PDF__Element
Type error in argument 1 of new_ElementWriter. Expected SWIGTYPE_p_QVX_ElementWriter
No matching function for overloaded 'new_ElementWriter'
No matching function for overloaded 'new_ElementWriter'
Type error in argument 2 of ElementWriter_mp_writer_set. Expected SWIGTYPE_p_QVX_ElementWriter
this pointer is NULL
Type error in argument 1 of ElementWriter_Flush. Expected SWIGTYPE_p_korvane__PDF__ElementWriter
No matching function for overloaded 'ElementBuilder_CreateImage'
Type error in argument 2 of ElementBuilder_CreateImage. Expected SWIGTYPE_p_korvane__PDF__Image
Type error in argument 3 of ElementBuilder_CreateImage. Expected SWIGTYPE_p_korvane__Common__Matrix2D
Type error in argument 2 of ElementBuilder_CreateImage. Expected SWIGTYPE_p_korvane__PDF__Image
Type error in argument 2 of ElementBuilder_CreateForm. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 2 of ElementBuilder_CreateForm. Expected SWIGTYPE_p_korvane__PDF__Page
Type error in argument 3 of ElementBuilder_CreateForm. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
No matching function for overloaded 'ElementBuilder_CreateForm'
Type error in argument 2 of ElementBuilder_CreateShading. Expected SWIGTYPE_p_korvane__PDF__Shading
Type error in argument 2 of ElementBuilder_Reset. Expected SWIGTYPE_p_korvane__PDF__GState
Type error in argument 2 of ElementBuilder_CreateTextBegin. Expected SWIGTYPE_p_korvane__PDF__Font
No matching function for overloaded 'ElementBuilder_CreateTextBegin'
No matching function for overloaded 'ElementBuilder_CreateTextBegin'
No matching function for overloaded 'ElementBuilder_CreateTextBegin'
No matching function for overloaded 'ElementBuilder_CreateTextRun'
No matching function for overloaded 'ElementBuilder_CreateTextRun'
No matching function for overloaded 'ElementBuilder_CreateTextRun'
Type error in argument 3 of ElementBuilder_CreateTextRun. Expected SWIGTYPE_p_korvane__PDF__Font
No matching function for overloaded 'ElementBuilder_CreateTextRun'
No matching function for overloaded 'ElementBuilder_CreateTextRun'
No matching function for overloaded 'ElementBuilder_CreateTextRun'
this pointer is NULL
Expected a string or int
Expected a string or int
Expected a string or int
Expected a string or int
Expected a string or int
this pointer is NULL
Type error in argument 1 of ElementBuilder_CreateUnicodeTextRun. Expected SWIGTYPE_p_korvane__PDF__ElementBuilder
No matching function for overloaded 'ElementBuilder_CreateTextNewLine'
No matching function for overloaded 'ElementBuilder_ArcTo'
No matching function for overloaded 'ElementBuilder_ArcTo'
Expected a double
Type error in argument 2 of ElementBuilder_mp_builder_set. Expected SWIGTYPE_p_QVX_ElementBuilder
this pointer is NULL
Type error in argument 1 of ElementBuilder_PathBegin. Expected SWIGTYPE_p_korvane__PDF__ElementBuilder
Type error in argument 2 of GState_SetStrokeColor. Expected SWIGTYPE_p_korvane__PDF__ColorPt
Type error in argument 2 of GState_SetFillColor. Expected SWIGTYPE_p_korvane__PDF__PatternColor
Type error in argument 3 of GState_SetFillColor. Expected SWIGTYPE_p_korvane__PDF__ColorPt
No matching function for overloaded 'GState_SetStrokeColor'
No matching function for overloaded 'GState_SetStrokeColor'
Type error in argument 2 of GState_SetStrokeColorSpace. Expected SWIGTYPE_p_korvane__PDF__ColorSpace
Type error in argument 2 of GState_SetFillColorSpace. Expected SWIGTYPE_p_korvane__PDF__ColorSpace
Type error in argument 2 of GState_SetFont. Expected SWIGTYPE_p_korvane__PDF__Font
Type error in argument 2 of GState_SetFont. Expected SWIGTYPE_p_korvane__PDF__Font
this pointer is NULL
this pointer is NULL
Type error in argument 1 of GState_GetFont. Expected SWIGTYPE_p_korvane__PDF__GState
this pointer is NULL
Type error in argument 1 of GState_GetStrokePattern. Expected SWIGTYPE_p_korvane__PDF__GState
this pointer is NULL
Type error in argument 1 of Element_GetShading. Expected SWIGTYPE_p_korvane__PDF__Element
Type error in argument 1 of new_Image2RGB. Expected SWIGTYPE_p_korvane__PDF__Element
Type error in argument 1 of new_Image2RGBA. Expected SWIGTYPE_p_korvane__PDF__Element
Type error in argument 1 of new_Image2RGBA. Expected SWIGTYPE_p_korvane__PDF__Element
No matching function for overloaded 'new_Image2RGBA'
No matching function for overloaded 'new_Image2RGB'
