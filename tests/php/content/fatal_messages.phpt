--TEST--
elements, path data, graphics states and readers (the reader's forms with an optional-content context too): overload and type errors end the script with their messages
--FILE--
<?php
$cases = array(
    'new_element(null);',
    'new_element("x");',
    'new_element(new_element(), new_element());',
    'element_gettype(null);',
    'element_gettype(new_rect());',
    'element_getparentstructelement(null);',
    'element_getparentstructelement(new_gstate());',
    'element_setpathdata(new_element(), null);',
    'element_settextmatrix(new_element(), null);',
    'element_settextmatrix(new_element(), 1, 0.0, 0.0, 1.0, 0.0, 0.0);',
    'element_settextmatrix(new_element(), 1.0, 0.0);',
    'element_mp_elem_set(new_element(), null);',
    'new_pathdata(1, 7, "ab", array(1.0));',
    'new_pathdata(true);',
    'new_pathdata(true, 7, "ab", array(1));',
    'pathdata_setpoints(new_pathdata(), array(1.5, 2));',
    'pathdata_oprs_set(new_pathdata(), null);',
    'pathdata_pts_set(new_pathdata(), null);',
    'pathdata_getoperators(new_element());',
    'new_gstate(null);',
    'new_gstate(new_gstate(), 1);',
    'gstate_settransform(new_gstate(), 1, 0, 0, 1, 0, 0);',
    'gstate_settransform(new_gstate(), null);',
    'gstate_settransform(new_gstate(), 1.0, 2.0);',
    'gstate_concat(new_gstate(), 1.0, 0.0, 0.0, 1.0, 0.0, 0);',
    'gstate_concat(new_gstate(), null);',
    'gstate_setsoftmask(new_gstate(), null);',
    'gstate_setblackgenfunct(new_gstate(), null);',
    'gstate_setucrfunct(new_gstate(), null);',
    'gstate_settransferfunct(new_gstate(), null);',
    'gstate_sethalftone(new_gstate(), null);',
    'gstate_setdashpattern(new_gstate(), array(3), 0.0);',
    'gstate_mp_state_set(new_gstate(), null);',
    'gstate_getlinewidth(null);',
    'gstate_getlinewidth(new_element());',
    'elementreader_begin(new_elementreader(), null);',
    'elementreader_begin(new_elementreader(), new_obj(), null);',
    'elementreader_begin(new_elementreader());',
    'elementreader_begin(new_elementreader(), "page");',
    'elementreader_begin(new_elementreader(), null, new_obj(), null);',
    'elementreader_begin(new_elementreader(), new_obj(), null, null);',
    'elementreader_begin(new_elementreader(), new_obj(), new_obj(), new_obj());',
    'elementreader_begin(new_elementreader(), new_obj(), new_obj(), null, null);',
    '$d = new_pdfdoc(); elementreader_begin(new_elementreader(), pdfdoc_pagecreate($d), new_obj());',
    '$d = new_pdfdoc(); group_create($d, "G"); elementreader_begin(new_elementreader(), null, new_context(pdfdoc_getocgconfig($d)));',
    '$d = new_pdfdoc(); group_create($d, "G"); elementreader_begin(new_elementreader(), new_obj(), new_context(pdfdoc_getocgconfig($d)));',
    'elementreader_patternbegin(new_elementreader(), 1);',
    'elementreader_patternbegin(new_elementreader(), true, 0);',
    'elementreader_type3fontbegin(new_elementreader(), null);',
    'elementreader_type3fontbegin(new_elementreader(), new_qvx_chardata(), null);',
    'elementreader_appendresource(new_elementreader(), null);',
    'new_elementreader(null);',
    'new_elementreader(new_elementreader());',
    'elementreader_mp_reader_set(new_elementreader(), null);',
    'elementreader_next(null);',
    'elementreader_next(new_gstate());',
);
foreach ($cases as $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($code) . ' 2>&1');
    preg_match('/Fatal error: (.*) in Command line code on line \d+/', $out, $m);
    echo isset($m[1]) ? $m[1] : trim($out), "\n";
}
--EXPECT--
Type error in argument 1 of new_Element. Expected SWIGTYPE_p_korvane__PDF__Element
No matching function for overloaded 'new_Element'
No matching function for overloaded 'new_Element'
this pointer is NULL
Type error in argument 1 of Element_GetType. Expected SWIGTYPE_p_korvane__PDF__Element
this pointer is NULL
Type error in argument 1 of Element_GetParentStructElement. Expected SWIGTYPE_p_korvane__PDF__Element
Type error in argument 2 of Element_SetPathData. Expected SWIGTYPE_p_korvane__PDF__PathData
Type error in argument 2 of Element_SetTextMatrix. Expected SWIGTYPE_p_korvane__Common__Matrix2D
No matching function for overloaded 'Element_SetTextMatrix'
No matching function for overloaded 'Element_SetTextMatrix'
Type error in argument 2 of Element_mp_elem_set. Expected SWIGTYPE_p_QVX_Element
No matching function for overloaded 'new_PathData'
No matching function for overloaded 'new_PathData'
Expected a double
Expected a double
Type error in argument 2 of PathData_oprs_set. Expected SWIGTYPE_p_std__vectorT_unsigned_char_t
Type error in argument 2 of PathData_pts_set. Expected SWIGTYPE_p_std__vectorT_double_t
Type error in argument 1 of PathData_GetOperators. Expected SWIGTYPE_p_korvane__PDF__PathData
Type error in argument 1 of new_GState. Expected SWIGTYPE_p_korvane__PDF__GState
No matching function for overloaded 'new_GState'
No matching function for overloaded 'GState_SetTransform'
Type error in argument 2 of GState_SetTransform. Expected SWIGTYPE_p_korvane__Common__Matrix2D
No matching function for overloaded 'GState_SetTransform'
No matching function for overloaded 'GState_Concat'
Type error in argument 2 of GState_Concat. Expected SWIGTYPE_p_korvane__Common__Matrix2D
Type error in argument 2 of GState_SetSoftMask. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 2 of GState_SetBlackGenFunct. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 2 of GState_SetUCRFunct. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 2 of GState_SetTransferFunct. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 2 of GState_SetHalftone. Expected SWIGTYPE_p_korvane__SDF__Obj
Expected a double
Type error in argument 2 of GState_mp_state_set. Expected SWIGTYPE_p_QVX_GState
this pointer is NULL
Type error in argument 1 of GState_GetLineWidth. Expected SWIGTYPE_p_korvane__PDF__GState
Type error in argument 2 of ElementReader_Begin. Expected SWIGTYPE_p_korvane__PDF__Page
Type error in argument 3 of ElementReader_Begin. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'ElementReader_Begin'
No matching function for overloaded 'ElementReader_Begin'
Type error in argument 2 of ElementReader_Begin. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 3 of ElementReader_Begin. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'ElementReader_Begin'
No matching function for overloaded 'ElementReader_Begin'
No matching function for overloaded 'ElementReader_Begin'
Type error in argument 2 of ElementReader_Begin. Expected SWIGTYPE_p_korvane__PDF__Page
No matching function for overloaded 'ElementReader_Begin'
No matching function for overloaded 'ElementReader_PatternBegin'
No matching function for overloaded 'ElementReader_PatternBegin'
Type error in argument 2 of ElementReader_Type3FontBegin. Expected SWIGTYPE_p_QVX_chardata
Type error in argument 3 of ElementReader_Type3FontBegin. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 2 of ElementReader_AppendResource. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 1 of new_ElementReader. Expected SWIGTYPE_p_QVX_ElementReader
No matching function for overloaded 'new_ElementReader'
Type error in argument 2 of ElementReader_mp_reader_set. Expected SWIGTYPE_p_QVX_ElementReader
this pointer is NULL
Type error in argument 1 of ElementReader_Next. Expected SWIGTYPE_p_korvane__PDF__ElementReader
