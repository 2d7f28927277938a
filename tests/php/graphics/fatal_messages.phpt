--TEST--
graphics resources: overload, type and array errors end the script with their messages
--FILE--
<?php
$setup = '$doc = new_pdfdoc(); $d = pdfdoc_getsdfdoc($doc); $cs = colorspace_createdevicergb();'
    . ' $img = image_create($d, "abc", 3, 1, 1, 8, $cs); $f = colorspace_gettintfunction($cs);'
    . ' $path = tempnam(sys_get_temp_dir(), "vlm"); file_put_contents($path, "abc"); $r = new_filterreader(new_mappedfile($path));';
$cases = array(
    'new_colorpt(null);',
    'new_colorpt(1);',
    'colorpt_set(new_colorpt(), 1, 1);',
    'colorpt_get(null, 0);',
    'colorpt_get(new_rect(), 0);',
    'colorpt_m_c_set(new_colorpt(), null);',
    'colorspace_createicc($d, null);',
    'colorspace_createicc(null, "profile.icc");',
    'colorspace_createicc($d, "abc", "7");',
    'new_colorspace(null);',
    'new_colorspace(1.5);',
    'colorspace_initcolor($cs, null);',
    'colorspace_convert2gray($cs, null);',
    'colorspace_initcomponentranges($cs, array(1), array());',
    'colorspace_mp_cs_set($cs, null);',
    'colorspace_gettype(null);',
    'new_pdffunction(null);',
    'pdffunction_evalfunction($f, array(1));',
    'pdffunction_evalfunction($f, array(0.5, "x"));',
    'pdffunction_mp_func_set($f, null);',
    'new_shading(null);',
    'new_shading("x");',
    'shading_getcolor(new_shading(), 1);',
    'shading_getcolor(new_shading(), 0.5, 1);',
    'shading_mp_shade_set(new_shading(), null);',
    'shading_gettype(new_colorpt());',
    'new_patterncolor(null);',
    'patterncolor_mp_pc_set(new_patterncolor(), null);',
    'image_create($d, "x.png", null);',
    'image_create($d, null);',
    'image_create($d, $r, 1, 1, 8, $cs, null);',
    'image_create($d, "abc", 3.0);',
    'image_create($doc, "x.png");',
    'image_create($d, "abc", 3, 1, 1, 8, $cs, 0, 1);',
    'image_create($d, "abc", 3, 1, 1, 8, null);',
    'image_createimagemask($d, "abc", 3, 8.0, 1);',
    'image_createsoftmask($d, null, 1, 1, 8);',
    'new_image(null);',
    'image_setmask($img, null);',
    'image_setsoftmask($img, null);',
    'image_export($img, null);',
    'image_exportastiff($img, 5);',
    'image_getimagewidth(null);',
    'image_mp_image_set($img, null);',
    'new_image2rgb(null);',
    'new_image2rgb();',
    'new_image2rgba($img, 1);',
    'new_image2rgba(null, true);',
);
foreach ($cases as $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($setup . ' ' . $code) . ' 2>&1');
    preg_match('/Fatal error:\s+(.*) in Command line code on line \d+/', $out, $m);
    echo $code, ' => ', isset($m[1]) ? $m[1] : trim($out), "\n";
}
// Functions without overloads take exactly their arguments: another count
// is the engine's warning and a null result.
$out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg('var_dump(colorspace_createdevicergb(1)); var_dump(image_getimagewidth());') . ' 2>&1');
preg_match_all('/Warning:\s+Wrong parameter count for (\w+)\(\)/', $out, $m);
echo "warnings: ", implode(', ', array_unique($m[1])), "; ", substr_count($out, 'NULL'), " nulls\n";
--EXPECT--
new_colorpt(null); => Type error in argument 1 of new_ColorPt. Expected SWIGTYPE_p_korvane__PDF__ColorPt
new_colorpt(1); => No matching function for overloaded 'new_ColorPt'
colorpt_set(new_colorpt(), 1, 1); => No matching function for overloaded 'ColorPt_Set'
colorpt_get(null, 0); => this pointer is NULL
colorpt_get(new_rect(), 0); => Type error in argument 1 of ColorPt_Get. Expected SWIGTYPE_p_korvane__PDF__ColorPt
colorpt_m_c_set(new_colorpt(), null); => Type error in argument 2 of ColorPt_m_c_set. Expected SWIGTYPE_p_QVX_ColorPt
colorspace_createicc($d, null); => Type error in argument 2 of ColorSpace_CreateICC. Expected SWIGTYPE_p_korvane__Filters__Filter
colorspace_createicc(null, "profile.icc"); => Type error in argument 1 of ColorSpace_CreateICC. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
colorspace_createicc($d, "abc", "7"); => No matching function for overloaded 'ColorSpace_CreateICC'
new_colorspace(null); => Type error in argument 1 of new_ColorSpace. Expected SWIGTYPE_p_korvane__SDF__Obj
new_colorspace(1.5); => No matching function for overloaded 'new_ColorSpace'
colorspace_initcolor($cs, null); => Type error in argument 2 of ColorSpace_InitColor. Expected SWIGTYPE_p_korvane__PDF__ColorPt
colorspace_convert2gray($cs, null); => Type error in argument 2 of ColorSpace_Convert2Gray. Expected SWIGTYPE_p_korvane__PDF__ColorPt
colorspace_initcomponentranges($cs, array(1), array()); => Expected a double
colorspace_mp_cs_set($cs, null); => Type error in argument 2 of ColorSpace_mp_cs_set. Expected SWIGTYPE_p_QVX_ColorSpace
colorspace_gettype(null); => this pointer is NULL
new_pdffunction(null); => Type error in argument 1 of new_PDFFunction. Expected SWIGTYPE_p_korvane__SDF__Obj
pdffunction_evalfunction($f, array(1)); => Expected a double
pdffunction_evalfunction($f, array(0.5, "x")); => Expected a double
pdffunction_mp_func_set($f, null); => Type error in argument 2 of PDFFunction_mp_func_set. Expected SWIGTYPE_p_QVX_Function
new_shading(null); => Type error in argument 1 of new_Shading. Expected SWIGTYPE_p_korvane__SDF__Obj
new_shading("x"); => No matching function for overloaded 'new_Shading'
shading_getcolor(new_shading(), 1); => No matching function for overloaded 'Shading_GetColor'
shading_getcolor(new_shading(), 0.5, 1); => No matching function for overloaded 'Shading_GetColor'
shading_mp_shade_set(new_shading(), null); => Type error in argument 2 of Shading_mp_shade_set. Expected SWIGTYPE_p_QVX_Shading
shading_gettype(new_colorpt()); => Type error in argument 1 of Shading_GetType. Expected SWIGTYPE_p_korvane__PDF__Shading
new_patterncolor(null); => Type error in argument 1 of new_PatternColor. Expected SWIGTYPE_p_korvane__PDF__PatternColor
patterncolor_mp_pc_set(new_patterncolor(), null); => Type error in argument 2 of PatternColor_mp_pc_set. Expected SWIGTYPE_p_QVX_PatternColor
image_create($d, "x.png", null); => Type error in argument 3 of Image_Create. Expected SWIGTYPE_p_korvane__SDF__Obj
image_create($d, null); => Type error in argument 2 of Image_Create. Expected SWIGTYPE_p_korvane__Filters__Filter
image_create($d, $r, 1, 1, 8, $cs, null); => Type error in argument 7 of Image_Create. Expected SWIGTYPE_p_korvane__SDF__Obj
image_create($d, "abc", 3.0); => No matching function for overloaded 'Image_Create'
image_create($doc, "x.png"); => No matching function for overloaded 'Image_Create'
image_create($d, "abc", 3, 1, 1, 8, $cs, 0, 1); => No matching function for overloaded 'Image_Create'
image_create($d, "abc", 3, 1, 1, 8, null); => Type error in argument 7 of Image_Create. Expected SWIGTYPE_p_korvane__PDF__ColorSpace
image_createimagemask($d, "abc", 3, 8.0, 1); => No matching function for overloaded 'Image_CreateImageMask'
image_createsoftmask($d, null, 1, 1, 8); => Type error in argument 2 of Image_CreateSoftMask. Expected SWIGTYPE_p_korvane__Filters__FilterReader
new_image(null); => Type error in argument 1 of new_Image. Expected SWIGTYPE_p_korvane__SDF__Obj
image_setmask($img, null); => Type error in argument 2 of Image_SetMask. Expected SWIGTYPE_p_korvane__PDF__Image
image_setsoftmask($img, null); => Type error in argument 2 of Image_SetSoftMask. Expected SWIGTYPE_p_korvane__PDF__Image
image_export($img, null); => Type error in argument 2 of Image_Export. Expected SWIGTYPE_p_korvane__Filters__FilterWriter
image_exportastiff($img, 5); => No matching function for overloaded 'Image_ExportAsTiff'
image_getimagewidth(null); => this pointer is NULL
image_mp_image_set($img, null); => Type error in argument 2 of Image_mp_image_set. Expected SWIGTYPE_p_QVX_Image
new_image2rgb(null); => Type error in argument 1 of new_Image2RGB. Expected SWIGTYPE_p_korvane__PDF__Element
new_image2rgb(); => No matching function for overloaded 'new_Image2RGB'
new_image2rgba($img, 1); => No matching function for overloaded 'new_Image2RGBA'
new_image2rgba(null, true); => Type error in argument 1 of new_Image2RGBA. Expected SWIGTYPE_p_korvane__PDF__Element
warnings: colorspace_createdevicergb, image_getimagewidth; 2 nulls
