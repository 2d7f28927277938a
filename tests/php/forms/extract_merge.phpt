--TEST--
Form data extracted into FDF documents and merged back, by flag and page set
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/fields_support.inc';
$doc = new_form();
pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc));
$name = pdfdoc_fieldcreate($doc, 'person.name', Field_e_text, 'Ann', '');
$secret = pdfdoc_fieldcreate($doc, 'person.secret', Field_e_text, 'hidden', '');
field_setflag($secret, Field_e_no_export, true);
pdfdoc_fieldcreate($doc, 'blank', Field_e_text);
$box = pdfdoc_fieldcreate($doc, 'box', Field_e_check);
add_widget($doc, $box, 10, array('On'));
field_setvalue($box, true);
// "late" has its widget on page 2.
$late = pdfdoc_fieldcreate($doc, 'late', Field_e_text, 'two', '');
$w = pdfdoc_createindirectdict($doc);
obj_putname($w, 'Subtype', 'Widget');
obj_putrect($w, 'Rect', 0, 0, 10, 10);
obj_put($w, 'Parent', field_getsdfobj($late));
obj_pushback(obj_putarray(field_getsdfobj($late), 'Kids'), $w);
obj_pushback(obj_putarray(page_getsdfobj(pdfdoc_getpage($doc, 2)), 'Annots'), $w);

$all = pdfdoc_fdfextract($doc);
echo get_resource_type($all), ' ', swig_VelmoraPHP_get_newobject($all), ' ', walk_fdf($all), "\n";
echo walk_fdf(pdfdoc_fdfextract($doc, PDFDoc_e_forms_only)), "\n";
echo walk_fdf(pdfdoc_fdfextract($doc, new_pageset(2))), "\n";
echo walk_fdf(pdfdoc_fdfextract($doc, new_pageset(1), PDFDoc_e_forms_only)), "\n";
foreach (array(PDFDoc_e_annots_only, PDFDoc_e_both, PDFDoc_e_annots_only_no_links, 3, 4) as $flag)
    echo $flag, ': ', thrown(function () use ($doc, $flag) { pdfdoc_fdfextract($doc, $flag); }), "\n";
echo thrown(function () use ($doc) { pdfdoc_fdfextract($doc, new_pageset(3)); }), "\n";

// Saved, reopened and merged into a fresh form: values and flags.
$bytes = fdfdoc_save($all);
$fdf = new_fdfdoc($bytes, strlen($bytes));
$fresh = new_form();
foreach (array('person.name', 'person.secret', 'late') as $n) pdfdoc_fieldcreate($fresh, $n, Field_e_text);
$fbox = pdfdoc_fieldcreate($fresh, 'box', Field_e_check);
add_widget($fresh, $fbox, 10, array('On'));
pdfdoc_fdfmerge($fresh, $fdf);
foreach (array('person.name', 'person.secret', 'late', 'box') as $n) echo field_line(pdfdoc_getfield($fresh, $n)), "\n";
$f = fdfdoc_getfield($fdf, 'person.name');
obj_putnumber(fdffield_getsdfobj($f), 'SetFf', 1);
fdfdoc_fieldcreate($fdf, 'unknown', Field_e_text, 'ignored');
pdfdoc_fdfmerge($fresh, $fdf);   // merged again: the FDF document stays its owner's
echo var_export(field_getflag(pdfdoc_getfield($fresh, 'person.name'), Field_e_read_only), true), "\n";
// Every value is checked first: one that does not fit changes nothing.
$bad = new_fdfdoc();
fdfdoc_fieldcreate($bad, 'person.name', Field_e_text, 'Zed');
fdfdoc_fieldcreate($bad, 'box', Field_e_check, 'Maybe');
echo thrown(function () use ($fresh, $bad) { pdfdoc_fdfmerge($fresh, $bad); }), "\n";
echo field_line(pdfdoc_getfield($fresh, 'person.name')), "\n";
echo walk_fdf($fdf), "\n";
--EXPECT--
_p_korvane__FDF__FDFDoc 1 person.name=Ann, box=/On, late=two
person.name=Ann, box=/On, late=two
late=two
box=/On
1: no exception
2: no exception
5: no exception
3: -3 QVX_PDFDocFDFExtract: extract flag 3 is none of 0 (fields), 1 (annotations), 2 (both), 5 (annotations without links)
4: -3 QVX_PDFDocFDFExtract: extract flag 4 is none of 0 (fields), 1 (annotations), 2 (both), 5 (annotations without links)
-3 QVX_PDFDocFDFExtractPageSet: page 3 of the page set is not a page of the document (2 pages)
person.name type 3 value 'Ann'
person.secret type 3 value ''
late type 3 value 'two'
box type 1 value 'On'
true
-3 QVX_PDFDocFDFMerge: "Maybe" is no state of the widgets of field "box" (they have Off, On)
person.name type 3 value 'Ann'
person.name=Ann, box=/On, late=two, unknown=ignored
