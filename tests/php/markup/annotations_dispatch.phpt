--TEST--
Annotation functions: the forms the dispatchers pick and the defaults they fill in, the core calls they make, conversions in place, views of one dictionary seen through every class, raw handles and their ownership, and the values each table refuses (code -3)
--INI--
velmora_host.test=1
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/markup_support.inc';
function attempt($what, $call) {
    try {
        $r = $call();
        echo "$what: ", is_resource($r) ? get_resource_type($r) : var_export($r, true), "\n";
    } catch (Exception $e) {
        printf("%s: %s (%d)\n", $what, $e->getMessage(), $e->getCode());
    }
}
// The core calls a PHP call made, those of annotations only.
function calls($call) {
    velmora_test_log_clear();
    velmora_test_log_enable(true);
    $call();
    velmora_test_log_enable(false);
    $names = array();
    foreach (velmora_test_log() as $entry)
        if (preg_match('/^QVX_(\w*Annot\w*|Page\w*Annot\w*)$/', $entry['function'])) $names[] = substr($entry['function'], 4);
    return implode(' ', $names);
}
$doc = new_pdfdoc();
$sdf = pdfdoc_getsdfdoc($doc);
$r = R(10, 10, 60, 40);

echo "-- bases and views\n";
$none = new_annot();
attempt('new_annot() valid', function () use ($none) { return annot_isvalid($none); });
attempt('new_annot() dictionary', function () use ($none) { return annot_getsdfobj($none); });
attempt('new_annot() type', function () use ($none) { return annot_gettype($none); });
$t = text_create($sdf, $r, 'note');
$plain = new_annot($t);
echo 'new_annot($text): ', get_resource_type($plain), ', type ', annot_gettype($plain), "\n";
annot_setcontents($plain, "changed through the base");
echo 'seen through the note: ', annot_getcontents($t), "\n";
echo 'new_markup($popup): ', get_resource_type(new_markup(popup_create($sdf, $r))), "\n";
echo 'annot_create with "8": ', annot_gettype(annot_create($sdf, "8", $r)), "\n";
echo 'new_text($sound) calls: ', calls(function () use ($sdf, $r) { new_text(sound_create($sdf, $r)); }), "\n";
$obj = annot_getsdfobj($t);
echo 'new_text($obj) calls: ', calls(function () use ($obj) { new_text($obj); }), "\n";
echo 'new_underline($highlight) calls: ',
    calls(function () use ($sdf, $r) { new_underline(highlightannot_create($sdf, $r)); }), "\n";
$box = annot_mp_annot_get($t);
echo 'new_highlightannot($box) calls: ', calls(function () use ($box) { new_highlightannot($box); }),
    ', box owned ', swig_VelmoraPHP_get_newobject($box), "\n";
$b = new_annot();
annot_mp_annot_set($b, $box);
echo 'mp_annot_set: ', annot_getcontents($b), "\n";
$internal = annot_createinternal(annot_gethandleinternal($t));
echo 'createinternal: ', get_resource_type($internal), ' owned ', swig_VelmoraPHP_get_newobject($internal), ', ',
    annot_getcontents($internal), "\n";
swig_VelmoraPHP_alter_newobject($internal, true);
unset($internal);
echo "released once after the ownership flag was set\n";
attempt('getuniqueid of none', function () use ($t) { return annot_getuniqueid($t); });
attempt('getpage of an unlisted one', function () use ($t) { return page_isvalid(annot_getpage($t)); });
attempt('getpopup never null', function () use ($t) { return annot_isvalid(markup_getpopup($t)); });
attempt('popup_getparent never null', function () use ($sdf, $r) { return annot_isvalid(popup_getparent(popup_create($sdf, $r))); });

echo "-- defaults the shorter forms fill in\n";
echo 'text_create by rectangle calls: ', calls(function () use ($sdf, $r) { text_create($sdf, $r); }), "\n";
echo 'text_create by point calls: ', calls(function () use ($sdf) { text_create($sdf, new_point(1.0, 2.0)); }), "\n";
echo 'text_create by point with "" calls: ', calls(function () use ($sdf) { text_create($sdf, new_point(1.0, 2.0), ''); }), "\n";
echo 'text_create by point with text calls: ', calls(function () use ($sdf) { text_create($sdf, new_point(1.0, 2.0), 'x'); }), "\n";
echo 'caret_create with padding calls: ', calls(function () use ($sdf, $r) { caret_create($sdf, $r, R(1, 1, 1, 1)); }), "\n";
echo 'highlightannot_create calls: ', calls(function () use ($sdf, $r) { highlightannot_create($sdf, $r); }), "\n";
echo 'rubberstamp_create: ', rubberstamp_geticonname(rubberstamp_create($sdf, $r)), ', ',
    rubberstamp_geticonname(rubberstamp_create($sdf, $r, RubberStamp_e_Approved)), "\n";
echo 'sound_create: ', sound_geticon(sound_create($sdf, new_point(1.0, 1.0))), ', ',
    sound_geticon(sound_create($sdf, new_point(1.0, 1.0), Sound_e_Mic)), "\n";
$icons = text_create($sdf, $r);
text_seticon($icons, Text_e_Help);
text_seticon($icons);
echo 'text_seticon(): ', text_geticonname($icons);
text_seticon($icons, 'Key');
echo ', by name: ', text_geticon($icons), "\n";
$fa = fileattachment_create($sdf, $r, filespec_createurl($sdf, 'http://example.org/a'));
fileattachment_seticon($fa, FileAttachment_e_Tag);
fileattachment_seticon($fa);
echo 'fileattachment_seticon(): ', fileattachment_geticonname($fa);
fileattachment_seticonname($fa, 3);
echo ', seticonname(3): ', fileattachment_geticonname($fa), ' ', fileattachment_geticon($fa);
fileattachment_seticonname($fa, null);
echo ', null: ', fileattachment_geticonname($fa), "\n";
var_dump(fileattachment_export($fa), fileattachment_export($fa, ''), fileattachment_getfilespec($fa) !== null);
$x = redactionannot_create($sdf, $r);
redactionannot_setuserepeat($x, true);
redactionannot_setuserepeat($x);
redactionannot_setquadform($x, RedactionAnnot_e_None);
echo 'redaction defaults: repeat ', var_export(redactionannot_getuserepeat($x), true), ', quad form ',
    redactionannot_getquadform($x);
redactionannot_setquadform($x);
echo ' then ', redactionannot_getquadform($x), "\n";
$m = new_markup($t);
markup_setbordereffect($m, Markup_e_Cloudy);
markup_setbordereffect($m);
markup_setbordereffectintensity($m, 1.5);
markup_setbordereffectintensity($m);
echo 'border effect defaults: ', markup_getbordereffect($m), ' ', markup_getbordereffectintensity($m), "\n";
markup_setpadding($m, 5.0);
echo 'uniform padding: ', implode(' ', array_map(function ($f) use ($m) { return call_user_func($f, markup_getpadding($m)); },
    array('rect_getx1', 'rect_gety1', 'rect_getx2', 'rect_gety2'))), "\n";
$c = new_colorpt(1.0, 0.5, 0.25, 0.125);
annot_setcolor($t, $c);
echo 'annot_setcolor($a, $c): ', annot_getcolorcompnum($t), " components\n";
$bs = new_borderstyle();
attempt('an empty border style', function () use ($bs) { return borderstyle_getwidth($bs); });
$bs = new_borderstyle(BorderStyle_e_dashed, 2.0, 1.0);
echo 'new_borderstyle(dashed, 2, 1): hr ', borderstyle_gethr($bs), ' vr ', borderstyle_getvr($bs), "\n";
borderstyle_setwidth($bs, 3);
borderstyle_setdash($bs, 3.0);
echo 'setwidth(3), setdash(3.0): ', borderstyle_getwidth($bs), ' [', implode(' ', borderstyle_getdash($bs)), ']';
borderstyle_setdash($bs, null);
echo ', setdash(null): [', implode(' ', borderstyle_getdash($bs)), "]\n";
$copy = new_borderstyle($bs);
borderstyle_setwidth($copy, 9.0);
echo 'a copy is its own: ', borderstyle_getwidth($bs), ' ', borderstyle_getwidth($copy), "\n";
borderstyle_destroy($copy);
borderstyle_destroy($copy);
echo "destroyed twice: the second one passes nothing\n";
$one = annot_getborderstyle($t);
$two = annot_getborderstyle($t);
borderstyle_setwidth($one, 4.0);
echo 'two getborderstyle results: ', borderstyle_getwidth($one), ' ', borderstyle_getwidth($two), "\n";

echo "-- conversions in place\n";
annot_setcontents($t, "cut\x00here");
markup_settitle($t, "T\x00itle");
markup_setsubject($t, 5);
redactionannot_setoverlaytext($x, 42);
caret_setsymbol($cr = caret_create($sdf, $r), 5);
text_setopen($t, 'yes');
popup_setopen($pp = popup_create($sdf, $r), 1);
printf("%s|%s|%s|%s|%s|%s|%s\n", annot_getcontents($t), markup_gettitle($t), markup_getsubject($t),
    redactionannot_getoverlaytext($x), caret_getsymbol($cr), var_export(text_isopen($t), true), var_export(popup_isopen($pp), true));
redactionannot_setoverlaytext($x, null);
var_dump(redactionannot_getoverlaytext($x), annot_gettriggeraction($t, "3"), textmarkup_getquadpointcount(highlightannot_create($sdf, $r)));
$hl = highlightannot_create($sdf, $r);
$q1 = textmarkup_getquadpoint($hl, "0");
$q2 = textmarkup_getquadpoint($hl, 0);
qvx_point_x_set(quadpoint_p1_get($q1), 99.0);
printf("quadrilateral copies: %g %g %g\n", qvx_point_x_get(quadpoint_p1_get($q1)), qvx_point_x_get(quadpoint_p1_get($q2)),
    qvx_point_x_get(quadpoint_p1_get(textmarkup_getquadpoint($hl, 0))));

echo "-- values the tables refuse\n";
foreach (array(
    'annot_create type 28' => function () use ($sdf, $r) { annot_create($sdf, Annot_e_Unknown, $r); },
    'a flag index 10' => function () use ($t) { annot_getflag($t, 10); },
    'the flag mask 4 as an index' => function () use ($t) { return annot_getflag($t, 4); },
    'a note icon e_Unknown' => function () use ($t) { text_seticon($t, Text_e_Unknown); },
    'a stamp icon 99' => function () use ($sdf, $r) { rubberstamp_seticon(rubberstamp_create($sdf, $r), 99); },
    'an event 11' => function () use ($t) { annot_gettriggeraction($t, 11); },
    'a quad form 7' => function () use ($x) { redactionannot_setquadform($x, 7); },
    'a border style 5' => function () { new_borderstyle(5, 1.0); },
    'a negative width' => function () use ($bs) { borderstyle_setwidth($bs, -1.0); },
    'a border effect 2' => function () use ($t) { markup_setbordereffect($t, 2); },
    'an intensity 2.5' => function () use ($t) { markup_setbordereffectintensity($t, 2.5); },
    'an opacity -0.1' => function () use ($t) { markup_setopacity($t, -0.1); },
    'a rotation of 45' => function () use ($t) { annot_setrotation($t, 45); },
    'a colour of 2 components' => function () use ($t, $c) { annot_setcolor($t, $c, 2); },
    'a rectangle not finite' => function () use ($sdf) { text_create($sdf, R(0, 0, INF, 1)); },
    'an identifier length past the string' => function () use ($t) { annot_setuniqueid($t, "ab", 3); },
    'an identifier length negative' => function () use ($t) { annot_setuniqueid($t, "ab", -1); },
    'a quadrilateral index past the count' => function () use ($hl) { textmarkup_getquadpoint($hl, 1); },
    'a path holding a zero byte' => function () use ($sdf, $r) { fileattachment_create($sdf, $r, "a\x00b"); },
    'an export path holding a zero byte' => function () use ($fa) { fileattachment_export($fa, "a\x00b"); },
    'a file that is not there' => function () use ($sdf, $r) { fileattachment_create($sdf, $r, '/nonexistent/file'); },
    'the title of a widget' => function () use ($sdf, $r) { markup_settitle(new_markup(annot_create($sdf, Annot_e_Widget, $r)), 'x'); },
    'the icon of a square' => function () use ($sdf, $r) { text_geticon(new_text(annot_create($sdf, Annot_e_Square, $r))); },
    'a popup of itself' => function () use ($sdf, $r) { $p = popup_create($sdf, $r); markup_setpopup(new_markup($p), $p); },
    'a popup of another document' => function () use ($t, $r) {
        $other = new_pdfdoc();
        markup_setpopup($t, popup_create(pdfdoc_getsdfdoc($other), $r));
    },
    'the null annotation' => function () use ($none) { annot_getrect($none); },
    'an annotation of a closed document' => function () use ($r) {
        $d = new_pdfdoc();
        $a = text_create(pdfdoc_getsdfdoc($d), $r);
        pdfdoc_close($d);
        annot_getrect($a);
    },
) as $what => $call) attempt($what, $call);
--EXPECT--
-- bases and views
new_annot() valid: false
new_annot() dictionary: NULL
new_annot() type: QVX_AnnotGetType: the annotation is the null annotation (bound to the null object) (-3)
new_annot($text): _p_korvane__PDF__Annot, type 0
seen through the note: changed through the base
new_markup($popup): _p_korvane__PDF__Annots__Markup
annot_create with "8": 8
new_text($sound) calls: SoundAnnotCreate SoundAnnotSetIcon AnnotCopy AnnotGetSDFObj AnnotCreateFromObj MarkupAnnotCreateFromObj
new_text($obj) calls: AnnotCreateFromObj MarkupAnnotCreateFromObj TextAnnotCreateFromObj
new_underline($highlight) calls: HighlightAnnotCreate AnnotCopy AnnotCopy AnnotGetSDFObj AnnotCreateFromObj MarkupAnnotCreateFromObj TextMarkupAnnotCreateFromObj
new_highlightannot($box) calls: , box owned 1
mp_annot_set: changed through the base
createinternal: _p_korvane__PDF__Annot owned 0, changed through the base
released once after the ownership flag was set
getuniqueid of none: NULL
getpage of an unlisted one: false
getpopup never null: false
popup_getparent never null: false
-- defaults the shorter forms fill in
text_create by rectangle calls: TextAnnotCreate AnnotSetContents AnnotCopy
text_create by point calls: TextAnnotCreateAtPoint AnnotCopy
text_create by point with "" calls: TextAnnotCreateAtPoint AnnotCopy
text_create by point with text calls: TextAnnotCreateAtPoint AnnotSetContents AnnotCopy
caret_create with padding calls: CaretAnnotCreate MarkupAnnotSetPadding AnnotCopy
highlightannot_create calls: HighlightAnnotCreate AnnotCopy AnnotCopy
rubberstamp_create: Draft, Approved
sound_create: 0, 1
text_seticon(): Note, by name: 1
fileattachment_seticon(): PushPin, seticonname(3): 3 4, null: PushPin
bool(false)
bool(false)
bool(true)
redaction defaults: repeat false, quad form 3 then 0
border effect defaults: 0 0
uniform padding: 5 5 5 5
annot_setcolor($a, $c): 3 components
an empty border style: QVX_AnnotBorderStyleGetWidth: null border style (-3)
new_borderstyle(dashed, 2, 1): hr 1 vr 0
setwidth(3), setdash(3.0): 3 [3], setdash(null): []
a copy is its own: 3 9
destroyed twice: the second one passes nothing
two getborderstyle results: 4 1
-- conversions in place
cut|T|5|42|5|true|true
string(0) ""
NULL
int(1)
quadrilateral copies: 99 10 10
-- values the tables refuse
annot_create type 28: QVX_AnnotCreate: annotation type 28 is none of 0 (Text) to 27 (RichMedia) (-3)
a flag index 10: QVX_AnnotGetFlag: flag 10 is none of 0 (invisible) to 9 (locked contents) (-3)
the flag mask 4 as an index: false
a note icon e_Unknown: QVX_TextAnnotSetIcon: icon 7 is none of the note icons 0 (Comment) to 6 (Note) (-3)
a stamp icon 99: QVX_RubberStampAnnotSetIcon: icon 99 is none of the stamp icons 0 (Approved) to 13 (Draft) (-3)
an event 11: QVX_AnnotGetTriggerAction: event 11 is no annotation event (0 to 10; 11 and 12 are pages', 13 to 21 form fields' and the document's) (-3)
a quad form 7: QVX_RedactionAnnotSetQuadForm: quad form 7 is none of 0 (left), 1 (centred), 2 (right) and 3 (none) (-3)
a border style 5: QVX_AnnotBorderStyleCreate: border style 5 is none of 0 (solid) to 4 (underline) (-3)
a negative width: QVX_AnnotBorderStyleSetWidth: the width is no number of at least 0 (-3)
a border effect 2: QVX_MarkupAnnotSetBorderEffect: border effect 2 is none of 0 (none) and 1 (cloudy) (-3)
an intensity 2.5: QVX_MarkupAnnotSetBorderEffectIntensity: the border effect intensity 2.500000 is outside 0 to 2 (-3)
an opacity -0.1: QVX_MarkupAnnotSetOpacity: the opacity -0.100000 is outside 0 to 1 (-3)
a rotation of 45: QVX_AnnotSetRotation: a rotation of 45 degrees is no multiple of 90 (-3)
a colour of 2 components: QVX_AnnotSetColor: a colour of 2 components: colours have 0, 1, 3 or 4 (-3)
a rectangle not finite: QVX_TextAnnotCreate: a corner of the rectangle is not a finite number (-3)
an identifier length past the string: count 3 is outside the string's 2 bytes (-3)
an identifier length negative: count -1 is outside the string's 2 bytes (-3)
a quadrilateral index past the count: QVX_TextMarkupAnnotGetQuadPoint: quadrilateral 1 is outside the 1 of /QuadPoints (-3)
a path holding a zero byte: path contains a zero byte (-3)
an export path holding a zero byte: path contains a zero byte (-3)
a file that is not there: QVX_FileAttachmentAnnotCreateWithIcon: cannot open the file '/nonexistent/file': No such file or directory (-3)
the title of a widget: QVX_MarkupAnnotSetTitleUString: the annotation is a Widget annotation, not a markup annotation (-3)
the icon of a square: QVX_TextAnnotGetIcon: the annotation is a Square annotation, not a Text annotation (-3)
a popup of itself: QVX_MarkupAnnotSetPopup: the annotation is a Popup annotation, not a markup annotation (-3)
a popup of another document: QVX_MarkupAnnotSetPopup: the popup belongs to another document than the annotation (-3)
the null annotation: QVX_AnnotGetRect: the annotation is the null annotation (bound to the null object) (-3)
an annotation of a closed document: QVX_AnnotGetRect: invalid annotation handle: its document is closed, its dictionary was freed, or the value is no annotation (-3)
