--TEST--
Form fields, FDF documents and fields, their iterators and the document's form functions: overload and type errors end the script with their messages
--FILE--
<?php
$field = 'pdfdoc_fieldcreate(new_pdfdoc(), "f", 3)';
$cases = array(
    'new_field(null);',
    'new_field(5);',
    'new_field(new_obj(), 1);',
    'field_getname(null);',
    'field_getname(new_obj());',
    "field_setvalue($field, null);",
    "field_setvalue($field, 1);",
    "field_setvalue($field, 1.5);",
    "field_setvalue($field);",
    "field_flatten($field, null);",
    "field_mp_field_set($field, null);",
    "field_mp_field_set($field, new_obj());",
    'new_fdffield(null);',
    'new_fdffield(5);',
    'new_fdffield(new_obj(), null);',
    'new_fdffield(new_obj(), new_obj(), new_obj());',
    'fdffield_getname(null);',
    'fdffield_setvalue(new_fdffield(), null);',
    'fdffield_setvalue(new_fdffield(), 5);',
    'new_fdfdoc(null);',
    'new_fdfdoc(null, true);',
    'new_fdfdoc(5);',
    'new_fdfdoc("x", "1");',
    'new_fdfdoc(new_obj(), 1);',
    'fdfdoc_close(null);',
    'fdfdoc_close(new_pdfdoc());',
    'fdfdoc_setid(new_fdfdoc(), null);',
    'fdfdoc_fieldcreate(new_fdfdoc(), "a", 3, null);',
    'fdfdoc_fieldcreate(new_fdfdoc(), "a", "3");',
    'fdfdoc_mp_doc_set(new_fdfdoc(), null);',
    'fdfdoc_mp_doc_set(new_fdfdoc(), new_obj());',
    'fdfdoc_save(new_fdfdoc(), 5);',
    'fdfdoc_getfielditerator(new_fdfdoc(), 5);',
    'fdfdoc_saveasxfdf(new_fdfdoc(), null);',
    'fdfdoc_mergeannots(new_fdfdoc());',
    'fdfdoc_mergeannots(new_fdfdoc(), 1, 2);',
    'new_fielditerator(null);',
    'new_fielditerator(5);',
    'fielditerator_next(new_obj());',
    'fielditerator_mp_impl_set(new_fielditerator(), null);',
    'new_fdffielditerator(null);',
    'fdffielditerator_current(null);',
    'pdfdoc_getfielditerator(new_pdfdoc(), 5);',
    'pdfdoc_getfield(null, "x");',
    'pdfdoc_fieldcreate(new_pdfdoc(), "a", 3, null);',
    'pdfdoc_fieldcreate(new_pdfdoc(), "a", 3, new_obj(), null);',
    'pdfdoc_fieldcreate(new_pdfdoc(), "a", 3, "v");',
    'pdfdoc_fieldcreate(new_pdfdoc(), "a", 3, "v", new_obj());',
    'pdfdoc_fieldcreate(new_pdfdoc(), "a", "3");',
    'pdfdoc_flattenannotations(new_pdfdoc(), 1);',
    'pdfdoc_fdfextract(new_pdfdoc(), null);',
    'pdfdoc_fdfextract(new_pdfdoc(), "0");',
    'pdfdoc_fdfextract(new_pdfdoc(), new_pageset(), "0");',
    'pdfdoc_fdfmerge(new_pdfdoc(), null);',
    'pdfdoc_refreshfieldappearances(new_fdfdoc());',
);
foreach ($cases as $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($code) . ' 2>&1');
    if (preg_match('/Fatal error: (.*) in Command line code on line \d+/', $out, $m)) echo $m[1], "\n";
    else echo trim($out), "\n";
}
// Functions without overloads given another count warn and return null.
var_dump(@field_getname());
var_dump(@fdfdoc_close());
--EXPECT--
Type error in argument 1 of new_Field. Expected SWIGTYPE_p_korvane__PDF__Field
No matching function for overloaded 'new_Field'
No matching function for overloaded 'new_Field'
this pointer is NULL
Type error in argument 1 of Field_GetName. Expected SWIGTYPE_p_korvane__PDF__Field
Type error in argument 2 of Field_SetValue. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'Field_SetValue'
No matching function for overloaded 'Field_SetValue'
No matching function for overloaded 'Field_SetValue'
Type error in argument 2 of Field_Flatten. Expected SWIGTYPE_p_korvane__PDF__Page
Type error in argument 2 of Field_mp_field_set. Expected SWIGTYPE_p_QVX_Field
Type error in argument 2 of Field_mp_field_set. Expected SWIGTYPE_p_QVX_Field
Type error in argument 1 of new_FDFField. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'new_FDFField'
Type error in argument 2 of new_FDFField. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'new_FDFField'
this pointer is NULL
Type error in argument 2 of FDFField_SetValue. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 2 of FDFField_SetValue. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 1 of new_FDFDoc. Expected SWIGTYPE_p_QVX_FDFDoc
Type error in argument 1 of new_FDFDoc. Expected SWIGTYPE_p_QVX_FDFDoc
No matching function for overloaded 'new_FDFDoc'
No matching function for overloaded 'new_FDFDoc'
No matching function for overloaded 'new_FDFDoc'
this pointer is NULL
Type error in argument 1 of FDFDoc_Close. Expected SWIGTYPE_p_korvane__FDF__FDFDoc
Type error in argument 2 of FDFDoc_SetID. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 4 of FDFDoc_FieldCreate. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'FDFDoc_FieldCreate'
Type error in argument 2 of FDFDoc_mp_doc_set. Expected SWIGTYPE_p_QVX_FDFDoc
Type error in argument 2 of FDFDoc_mp_doc_set. Expected SWIGTYPE_p_QVX_FDFDoc
No matching function for overloaded 'FDFDoc_Save'
No matching function for overloaded 'FDFDoc_GetFieldIterator'
No matching function for overloaded 'FDFDoc_SaveAsXFDF'
No matching function for overloaded 'FDFDoc_MergeAnnots'
No matching function for overloaded 'FDFDoc_MergeAnnots'
Type error in argument 1 of new_FieldIterator. Expected SWIGTYPE_p_korvane__Common__IteratorT_korvane__PDF__Field_t
No matching function for overloaded 'new_FieldIterator'
Type error in argument 1 of FieldIterator_Next. Expected SWIGTYPE_p_korvane__Common__IteratorT_korvane__PDF__Field_t
Type error in argument 2 of FieldIterator_mp_impl_set. Expected SWIGTYPE_p_QVX_Iterator
Type error in argument 1 of new_FDFFieldIterator. Expected SWIGTYPE_p_korvane__Common__IteratorT_korvane__FDF__FDFField_t
this pointer is NULL
No matching function for overloaded 'PDFDoc_GetFieldIterator'
this pointer is NULL
Type error in argument 4 of PDFDoc_FieldCreate. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 5 of PDFDoc_FieldCreate. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'PDFDoc_FieldCreate'
No matching function for overloaded 'PDFDoc_FieldCreate'
No matching function for overloaded 'PDFDoc_FieldCreate'
No matching function for overloaded 'PDFDoc_FlattenAnnotations'
Type error in argument 2 of PDFDoc_FDFExtract. Expected SWIGTYPE_p_korvane__PDF__PageSet
No matching function for overloaded 'PDFDoc_FDFExtract'
No matching function for overloaded 'PDFDoc_FDFExtract'
Type error in argument 2 of PDFDoc_FDFMerge. Expected SWIGTYPE_p_korvane__FDF__FDFDoc
Type error in argument 1 of PDFDoc_RefreshFieldAppearances. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
NULL
NULL
