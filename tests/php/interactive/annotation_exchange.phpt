--TEST--
Annotations exchanged: extracted into FDF by flag and page set (widgets and popups left out, links under flag 5), written to XFDF and read back with each kind's geometry, merged onto the pages (a named one replaced, a page outside skipped), saved and reopened; MergeAnnots replacing only the permitted user's
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/widget_support.inc';

// The annotations of each page: subtype, /NM and contents.
function page_annots($doc) {
    $out = array();
    for ($i = 1; $i <= pdfdoc_getpagecount($doc); $i++) {
        $page = pdfdoc_getpage($doc, $i);
        $items = array();
        for ($k = 0; $k < page_getnumannots($page); $k++) {
            $a = page_getannot($page, $k);
            $items[] = annot_gettype($a) . ':' . annot_getcontents($a);
        }
        $out[] = "page $i [" . implode(' ', $items) . ']';
    }
    return implode(', ', $out);
}

$doc = new_form();
pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc));
$s = pdfdoc_getsdfdoc($doc);
$p1 = pdfdoc_getpage($doc, 1);
$p2 = pdfdoc_getpage($doc, 2);
$note = text_create($s, R(10, 10, 30, 30));
annot_setcontents($note, 'Note one');
markup_settitle($note, 'Ann');
annot_setuniqueid($note, 'n1');
annot_setcolor($note, new_colorpt(1.0, 0.0, 0.5), 3);
annot_setflag($note, Annot_e_print, true);
annot_setflag($note, Annot_e_no_zoom, true);
$popup = popup_create($s, R(30, 30, 90, 90));
markup_setpopup($note, $popup);
page_annotpushback($p1, $note);
page_annotpushback($p1, $popup);
$square = annot_create($s, Annot_e_Square, R(50, 50, 100, 100));
annot_setcontents($square, 'Square');
page_annotpushback($p2, $square);
$link = annot_create($s, Annot_e_Link, R(0, 0, 5, 5));
page_annotpushback($p2, $link);
$hl = highlightannot_create($s, R(10, 100, 60, 110));
textmarkup_setquadpoint($hl, 0, new_quadpoint(new_point(10.0, 110.0), new_point(60.0, 110.0), new_point(60.0, 100.0), new_point(10.0, 100.0)));
page_annotpushback($p2, $hl);
$f = pdfdoc_fieldcreate($doc, 'name', Field_e_text);
page_annotpushback($p1, widget_create($s, R(100, 700, 200, 720), $f));
field_setvalue($f, 'Joe');

echo "-- extracted by flag and page set\n";
foreach (array(PDFDoc_e_forms_only, PDFDoc_e_annots_only, PDFDoc_e_both, PDFDoc_e_annots_only_no_links) as $flag) {
    $fdf = pdfdoc_fdfextract($doc, $flag);
    $dict = fdfdoc_getfdf($fdf);
    $annots = obj_findobj($dict, 'Annots');
    $list = array();
    for ($i = 0; $annots !== null && $i < obj_size($annots); $i++) {
        $a = obj_getat($annots, $i);
        $list[] = obj_getname(obj_findobj($a, 'Subtype')) . '@' . obj_getnumber(obj_findobj($a, 'Page'))
            . (obj_findobj($a, 'P') !== null || obj_findobj($a, 'Popup') !== null ? ' linked' : '');
    }
    echo "flag $flag: fields ", obj_findobj($dict, 'Fields') !== null ? walk_fdf($fdf) : 'none', '; annots ', implode(', ', $list), "\n";
}
$fdf = pdfdoc_fdfextract($doc, new_pageset(2), PDFDoc_e_both);
echo 'page 2 only: ', str_replace("\n", ' ', preg_replace('/<\?xml.*?\n|<xfdf[^>]*>\n|<\/xfdf>\n/', '', fdfdoc_saveasxfdf($fdf))), "\n";

echo "-- XFDF both ways\n";
$fdf = pdfdoc_fdfextract($doc, PDFDoc_e_both);
$xfdf = fdfdoc_saveasxfdf($fdf);
echo $xfdf;
echo 'read back the same: ', var_export(fdfdoc_saveasxfdf(fdfdoc_createfromxfdf($xfdf)) === $xfdf, true), "\n";
$kinds = '<?xml version="1.0" encoding="UTF-8"?><xfdf xmlns="http://ns.adobe.com/xfdf/"><annots>'
    . '<line page="0" rect="0,0,100,100" start="10,20" end="30,40" head="OpenArrow" tail="Circle" color="#00FF00"/>'
    . '<polygon page="0" rect="0,0,50,50"><vertices>1,2;3,4;5,6</vertices></polygon>'
    . '<ink page="1" rect="0,0,9,9" flags="hidden,locked"><inklist><gesture>1,1;2,2</gesture><gesture>3,3;4,4</gesture></inklist></ink>'
    . '<freetext page="0" rect="0,0,80,20" justification="centered" defaultappearance="0 g /Helv 10 Tf"><contents>Free &amp; easy</contents></freetext>'
    . '<popup page="0" rect="1,1,2,2" open="yes"/>'
    . '<movie page="0" rect="1,1,2,2" date="D:20240101" subject="S" unknownattr="x"><unknownchild/></movie>'
    . '<widget page="0" rect="1,1,2,2"/><nonsense/>'
    . '</annots></xfdf>';
echo fdfdoc_saveasxfdf(fdfdoc_createfromxfdf($kinds));
$bad = new_fdfdoc();
$fa = sdfdoc_createindirectdict(fdfdoc_getsdfdoc($bad));
obj_putname($fa, 'Subtype', 'Text');
obj_puttext($fa, 'Contents', "bad \x01 byte");
obj_pushback(obj_putarray(fdfdoc_getfdf($bad), 'Annots'), $fa);
echo thrown(function () use ($bad) { fdfdoc_saveasxfdf($bad); }), "\n";

echo "-- merged onto pages\n";
$bytes = fdfdoc_save(pdfdoc_fdfextract($doc, PDFDoc_e_both));
$target = new_form();
pdfdoc_pagepushback($target, pdfdoc_pagecreate($target));
pdfdoc_fieldcreate($target, 'name', Field_e_text);
pdfdoc_fdfmerge($target, new_fdfdoc($bytes, strlen($bytes)));
echo page_annots($target), '; name=', field_getvalueasstring(pdfdoc_getfield($target, 'name')), "\n";
pdfdoc_fdfmerge($target, new_fdfdoc($bytes, strlen($bytes)));
echo 'again, the named note replaced: ', page_annots($target), "\n";
$one_page = new_form();
pdfdoc_fdfmerge($one_page, fdfdoc_createfromxfdf($xfdf));
echo 'a page outside the document skipped: ', page_annots($one_page), "\n";
$saved = pdfdoc_save($target, 0);
echo 'saved and reopened: ', page_annots(new_pdfdoc($saved, strlen($saved))), "\n";

echo "-- MergeAnnots\n";
$fdf = fdfdoc_createfromxfdf('<xfdf><annots><text page="0" name="a" title="Ann"><contents>Ann wrote</contents></text></annots></xfdf>');
$dir = sys_get_temp_dir() . '/vlm-annot-exchange-' . getmypid();
@mkdir($dir);
file_put_contents("$dir/cmd.xfdf", '<xfdf><annots><text page="0" name="a" title="Bob"><contents>Bob wrote</contents></text><circle page="0" name="b" title="Bob"/></annots></xfdf>');
fdfdoc_mergeannots($fdf, "$dir/cmd.xfdf", 'Bob');
echo 'as Bob: ', str_replace("\n", ' ', preg_replace('/<\?xml.*?\n|<xfdf[^>]*>\n|<\/xfdf>\n|<fields>\n<\/fields>\n/', '', fdfdoc_saveasxfdf($fdf))), "\n";
fdfdoc_mergeannots($fdf, "$dir/cmd.xfdf");
echo 'as anyone: ', str_replace("\n", ' ', preg_replace('/<\?xml.*?\n|<xfdf[^>]*>\n|<\/xfdf>\n|<fields>\n<\/fields>\n/', '', fdfdoc_saveasxfdf($fdf))), "\n";
echo 'modified: ', var_export(fdfdoc_ismodified($fdf), true), "\n";
echo thrown(function () use ($fdf, $dir) { fdfdoc_mergeannots($fdf, "$dir/none.xfdf"); }) !== 'no exception' ? 'a missing file refused' : 'read', "\n";
echo thrown(function () use ($fdf) { fdfdoc_mergeannots($fdf, '<xfdf><annots><text>'); }), "\n";
unlink("$dir/cmd.xfdf");
rmdir($dir);
--EXPECT--
-- extracted by flag and page set
flag 0: fields name=(Joe); annots 
flag 1: fields none; annots Text@0, Square@1, Link@1, Highlight@1
flag 2: fields name=(Joe); annots Text@0, Square@1, Link@1, Highlight@1
flag 5: fields none; annots Text@0, Square@1, Highlight@1
page 2 only: <fields> </fields> <annots> <square page="1" rect="50,50,100,100" flags="print"> <contents>Square</contents> </square> <link page="1" rect="0,0,5,5" flags="print"/> <highlight page="1" rect="10,100,60,110" flags="print" coords="10,110,60,110,60,100,10,100"/> </annots> 
-- XFDF both ways
<?xml version="1.0" encoding="UTF-8"?>
<xfdf xmlns="http://ns.adobe.com/xfdf/" xml:space="preserve">
<fields>
<field name="name">
<value>Joe</value>
</field>
</fields>
<annots>
<text page="0" rect="10,10,30,30" name="n1" title="Ann" color="#FF0080" flags="print,nozoom">
<contents>Note one</contents>
</text>
<square page="1" rect="50,50,100,100" flags="print">
<contents>Square</contents>
</square>
<link page="1" rect="0,0,5,5" flags="print"/>
<highlight page="1" rect="10,100,60,110" flags="print" coords="10,110,60,110,60,100,10,100"/>
</annots>
</xfdf>
read back the same: true
<?xml version="1.0" encoding="UTF-8"?>
<xfdf xmlns="http://ns.adobe.com/xfdf/" xml:space="preserve">
<fields>
</fields>
<annots>
<line page="0" rect="0,0,100,100" color="#00FF00" start="10,20" end="30,40" head="OpenArrow" tail="Circle"/>
<polygon page="0" rect="0,0,50,50">
<vertices>1,2;3,4;5,6</vertices>
</polygon>
<ink page="1" rect="0,0,9,9" flags="hidden,locked">
<inklist>
<gesture>1,1;2,2</gesture>
<gesture>3,3;4,4</gesture>
</inklist>
</ink>
<freetext page="0" rect="0,0,80,20" defaultappearance="0 g /Helv 10 Tf" justification="centered">
<contents>Free &amp; easy</contents>
</freetext>
<popup page="0" rect="1,1,2,2" open="yes"/>
<movie page="0" rect="1,1,2,2" subject="S" date="D:20240101"/>
</annots>
</xfdf>
-3 QVX_FDFDocSaveAsXFDFAsString: annotation 0's contents holds a character XML 1.0 cannot carry (U+0001), so it cannot be written as XFDF
-- merged onto pages
page 1 [0:Note one], page 2 [4:Square 1: 8:]; name=Joe
again, the named note replaced: page 1 [0:Note one], page 2 [4:Square 1: 8: 4:Square 1: 8:]
a page outside the document skipped: page 1 [0:Note one]
saved and reopened: page 1 [0:Note one], page 2 [4:Square 1: 8: 4:Square 1: 8:]
-- MergeAnnots
as Bob: <annots> <text page="0" name="a" title="Ann"> <contents>Ann wrote</contents> </text> <circle page="0" name="b" title="Bob"/> </annots> 
as anyone: <annots> <text page="0" name="a" title="Bob"> <contents>Bob wrote</contents> </text> <circle page="0" name="b" title="Bob"/> </annots> 
modified: true
a missing file refused
-3 QVX_FDFDocMergeAnnots: the XFDF cannot be read: it is no well-formed XML: no element found at line 1, column 20
