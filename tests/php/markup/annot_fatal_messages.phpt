--TEST--
Annot, BorderStyle and the page's annotation functions: overload and type errors end the script with their messages; the declared names and the unqualified BorderStyle; other argument counts warn
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/markup_support.inc';
fatal_table(array(
    'new_annot(null);',
    'new_annot($r);',
    'new_annot($a, $a);',
    'annot_create($d, 0, $r);',
    'annot_create($s, 0, null);',
    'annot_gettype(null);',
    'annot_gettype($r);',
    'annot_setuniqueid($a, "id", 2.0);',
    'annot_setuniqueid($a, null);',
    'annot_setuniqueid($a, 5);',
    'annot_createinternal(5);',
    'annot_mp_annot_set($a, null);',
    'annot_setrect($a, null);',
    'annot_setpage($a, null);',
    'annot_setdate($a, null);',
    'annot_setoptionalcontent($a, null);',
    'annot_setborderstyle($a, null);',
    'annot_setborderstyle($a, $bs, 1);',
    'annot_getappearance($a, "1");',
    'annot_getappearance($a, 1, null);',
    'annot_setappearance($a, null);',
    'annot_removeappearance($a, 1.0);',
    'annot_flatten($a, null);',
    'annot_setcolor($a, null);',
    'annot_setcolor($a, $cp, 4.0);',
    'new_borderstyle(null);',
    'new_borderstyle(BorderStyle_e_dashed, 2);',
    'new_borderstyle(1, 2.0, 0.0, 0.0, new_vectordouble());',
    'borderstyle_setdash($bs, array(3, 1));',
    'borderstyle_setdash($bs, new_vectordouble());',
    'borderstyle_getwidth(null);',
    'borderstyle_getwidth($a);',
    'page_annotremove($pg, null);',
    'page_annotremove($pg, 0.0);',
    'page_annotinsert($pg, 0, null);',
    'page_annotpushback($pg, null);',
    'page_annotpushfront($pg, $r);',
    'page_getnumannots($a);',
));
echo "counts:\n";
var_dump(annot_setflag(annot_create(pdfdoc_getsdfdoc(new_pdfdoc()), 0, R(0, 0, 1, 1)), 2), page_getannot(),
    borderstyle_setwidth());
--EXPECTF--
Type error in argument 1 of new_Annot. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'new_Annot'
No matching function for overloaded 'new_Annot'
Type error in argument 1 of Annot_Create. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
Type error in argument 3 of Annot_Create. Expected SWIGTYPE_p_korvane__PDF__Rect
this pointer is NULL
Type error in argument 1 of Annot_GetType. Expected SWIGTYPE_p_korvane__PDF__Annot
No matching function for overloaded 'Annot_SetUniqueID'
No matching function for overloaded 'Annot_SetUniqueID'
No matching function for overloaded 'Annot_SetUniqueID'
Type error in argument 1 of Annot_CreateInternal. Expected SWIGTYPE_p_ptrdiff_t
Type error in argument 2 of Annot_mp_annot_set. Expected SWIGTYPE_p_QVX_Annot
Type error in argument 2 of Annot_SetRect. Expected SWIGTYPE_p_korvane__PDF__Rect
Type error in argument 2 of Annot_SetPage. Expected SWIGTYPE_p_korvane__PDF__Page
Type error in argument 2 of Annot_SetDate. Expected SWIGTYPE_p_korvane__PDF__Date
Type error in argument 2 of Annot_SetOptionalContent. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 2 of Annot_SetBorderStyle. Expected SWIGTYPE_p_BorderStyle
No matching function for overloaded 'Annot_SetBorderStyle'
No matching function for overloaded 'Annot_GetAppearance'
No matching function for overloaded 'Annot_GetAppearance'
Type error in argument 2 of Annot_SetAppearance. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'Annot_RemoveAppearance'
Type error in argument 2 of Annot_Flatten. Expected SWIGTYPE_p_korvane__PDF__Page
Type error in argument 2 of Annot_SetColor. Expected SWIGTYPE_p_korvane__PDF__ColorPt
No matching function for overloaded 'Annot_SetColor'
Type error in argument 1 of new_BorderStyle. Expected SWIGTYPE_p_QVX_AnnotBorderStyle
No matching function for overloaded 'new_BorderStyle'
No matching function for overloaded 'new_BorderStyle'
Expected a double
Expected a double
this pointer is NULL
Type error in argument 1 of BorderStyle_GetWidth. Expected SWIGTYPE_p_BorderStyle
Type error in argument 2 of Page_AnnotRemove. Expected SWIGTYPE_p_korvane__PDF__Annot
No matching function for overloaded 'Page_AnnotRemove'
Type error in argument 3 of Page_AnnotInsert. Expected SWIGTYPE_p_korvane__PDF__Annot
Type error in argument 2 of Page_AnnotPushBack. Expected SWIGTYPE_p_korvane__PDF__Annot
Type error in argument 2 of Page_AnnotPushFront. Expected SWIGTYPE_p_korvane__PDF__Annot
Type error in argument 1 of Page_GetNumAnnots. Expected SWIGTYPE_p_korvane__PDF__Page
counts:

Warning: Wrong parameter count for annot_setflag() in %s on line %d

Warning: Wrong parameter count for page_getannot() in %s on line %d

Warning: Wrong parameter count for borderstyle_setwidth() in %s on line %d
NULL
NULL
NULL
