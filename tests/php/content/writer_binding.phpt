--TEST--
content writer: the forms of elementwriter_begin with their defaults, raw bytes and text, the written object, lifetimes, and the writer's core errors
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/content_support.inc';
function attempt($label, $f) {
    try { $r = $f(); echo "$label: ", is_string($r) ? $r : var_export($r, true), "\n"; }
    catch (Exception $e) { echo "$label: exception ", $e->getCode(), ' ', $e->getMessage(), "\n"; }
}
// What the page's /Contents holds after a writing: its streams' data (raw,
// so that compression shows) and whether each is Flate-encoded.
function contents($page) {
    $c = obj_findobj(page_getsdfobj($page), 'Contents');
    $items = obj_isarray($c) ? array() : array($c);
    if (obj_isarray($c)) for ($i = 0; $i < obj_size($c); $i++) $items[] = obj_getat($c, $i);
    $out = array();
    foreach ($items as $s) {
        $filter = obj_findobj($s, 'Filter');
        $out[] = ($filter === null ? '' : '[' . obj_getname($filter) . '] ') . trim(str_replace("\n", ' ', content_stream_data($s)));
    }
    return implode(' | ', $out);
}
function fresh() { return content_doc('0 0 1 1 re f'); }

echo "-- the forms of begin\n";
$b = new_elementbuilder();
$rect = elementbuilder_createrect($b, 2, 2, 3, 3);
$forms = array(
    'page' => function ($w, $p) { elementwriter_begin($w, $p); },
    'page, underlay' => function ($w, $p) { elementwriter_begin($w, $p, ElementWriter_e_underlay); },
    'page, replacement, false' => function ($w, $p) { elementwriter_begin($w, $p, 2, false); },
    'page, overlay, false, false' => function ($w, $p) { elementwriter_begin($w, $p, ElementWriter_e_overlay, false, false); },
);
foreach ($forms as $label => $begin) {
    $doc = fresh();
    $page = pdfdoc_getpage($doc, 1);
    $w = new_elementwriter();
    $begin($w, $page);
    elementwriter_writeelement($w, $rect);
    elementwriter_end($w);
    echo "$label: ", contents($page), "\n";
}
var_dump(ElementWriter_e_underlay, ElementWriter_e_overlay, ElementWriter_e_replacement);
attempt('mode 7', function () {
    $doc = fresh();
    elementwriter_begin(new_elementwriter(), pdfdoc_getpage($doc, 1), 7);
});

echo "-- a new stream of a document, a stream object\n";
$doc = fresh();
$w = new_elementwriter();
elementwriter_begin($w, pdfdoc_getsdfdoc($doc));
elementwriter_writeelement($w, $rect);
$stream = elementwriter_end($w);
echo obj_isstream($stream) ? 'a stream: ' : 'no stream: ', trim(content_stream_data($stream)), ', ',
    obj_getname(obj_findobj($stream, 'Filter')), "\n";
elementwriter_begin($w, pdfdoc_getsdfdoc($doc), false);
elementwriter_writeelement($w, $rect);
$plain = elementwriter_end($w);
var_dump(obj_findobj($plain, 'Filter') === null, obj_getobjnum($plain) != obj_getobjnum($stream));
elementwriter_begin($w, $stream);
elementwriter_writebuffer($w, "0 g");
$again = elementwriter_end($w);
var_dump(obj_getobjnum($again) == obj_getobjnum($stream), content_stream_data($stream), obj_getname(obj_findobj($stream, 'Filter')));
elementwriter_begin($w, $stream, false);
elementwriter_writestring($w, "1 g");
elementwriter_end($w);
var_dump(obj_findobj($stream, 'Filter') === null, content_stream_data($stream));

echo "-- raw bytes and text\n";
$cases = array(
    'an empty buffer' => function ($w) { elementwriter_writebuffer($w, ''); },
    'zero bytes' => function ($w) { elementwriter_writebuffer($w, "% a\x00b\n"); },
    'an integer' => function ($w) { elementwriter_writebuffer($w, 12); },
    'a null text' => function ($w) { elementwriter_writestring($w, null); },
    'a text cut at its zero byte' => function ($w) { elementwriter_writestring($w, "1 w\x00 2 w"); },
);
foreach ($cases as $label => $write) {
    $doc = fresh();
    $w = new_elementwriter();
    elementwriter_begin($w, pdfdoc_getsdfdoc($doc), false);
    $write($w);
    echo "$label: ", bin2hex(content_stream_data(elementwriter_end($w))), "\n";
}

echo "-- numbers, as saved files write them\n";
$doc = fresh();
$w = new_elementwriter();
elementwriter_begin($w, pdfdoc_getsdfdoc($doc), false);
elementwriter_writeelement($w, elementbuilder_createrect($b, 0.1, 1e-7, 1e20, -0.0));
elementwriter_writeelement($w, elementbuilder_createrect($b, 1 / 3, 123456789.125, 2.5e-12, -7));
echo str_replace("\n", ' ', trim(content_stream_data(elementwriter_end($w)))), "\n";
$page = pdfdoc_getpage($doc, 1);
page_scale($page, 1e-7 * 3);
$parts = explode(' | ', content_page_data($page));
echo 'page scaling: ', trim($parts[0]), "\n";

echo "-- flush\n";
$doc = fresh();
$page = pdfdoc_getpage($doc, 1);
$w = new_elementwriter();
elementwriter_begin($w, $page, ElementWriter_e_replacement, true, false);
elementwriter_writeelement($w, $rect);
elementwriter_flush($w);
echo 'flushed: ', contents($page), "\n";
elementwriter_writeelement($w, elementbuilder_createrect($b, 7, 7, 1, 1));
elementwriter_end($w);
echo 'ended: ', contents($page), "\n";

echo "-- what stays well-formed\n";
$doc = fresh();
$page = pdfdoc_getpage($doc, 1);
$w = new_elementwriter();
elementwriter_begin($w, $page, ElementWriter_e_replacement, true, false);
elementwriter_writeelement($w, elementbuilder_creategroupbegin($b));
elementwriter_writeelement($w, elementbuilder_createtextbegin($b));
elementwriter_writeelement($w, elementbuilder_createtextnewline($b, 5.0, 6.0));
elementwriter_end($w);
echo 'closed by End: ', contents($page), "\n";
$errors = array(
    'a group end with none open' => function ($w) use ($b) { elementwriter_writeelement($w, elementbuilder_creategroupend($b)); },
    'a text end outside text' => function ($w) use ($b) { elementwriter_writeelement($w, elementbuilder_createtextend($b)); },
    'a new line outside text' => function ($w) use ($b) { elementwriter_writeelement($w, elementbuilder_createtextnewline($b)); },
    'a group placed' => function ($w) use ($b) { elementwriter_writeplacedelement($w, elementbuilder_creategroupbegin($b)); },
    'begin while writing' => function ($w) use ($doc) { elementwriter_begin($w, pdfdoc_getsdfdoc($doc)); },
    'a CTM from a singular one' => function ($w) use ($b) {
        $flat = elementbuilder_createrect($b, 0, 0, 1, 1);
        gstate_settransform(element_getgstate($flat), 1.0, 0.0, 0.0, 0.0, 0.0, 0.0);
        elementwriter_writeelement($w, $flat);
        elementwriter_writeelement($w, elementbuilder_createrect($b, 0, 0, 1, 1));
    },
    'a null element' => function ($w) { elementwriter_writeelement($w, new_element()); },
);
foreach ($errors as $label => $write) {
    $w = new_elementwriter();
    elementwriter_begin($w, pdfdoc_getsdfdoc($doc));
    attempt($label, function () use ($w, $write) { $write($w); });
}
$before = array(
    'a write' => function ($w) use ($rect) { elementwriter_writeelement($w, $rect); },
    'raw bytes' => function ($w) { elementwriter_writebuffer($w, 'q'); },
    'a null text' => function ($w) { elementwriter_writestring($w, null); },
    'flush' => function ($w) { elementwriter_flush($w); },
    'end' => function ($w) { elementwriter_end($w); },
);
foreach ($before as $label => $write) {
    attempt("$label before begin", function () use ($write) { $write(new_elementwriter()); });
}

echo "-- placed elements\n";
$doc = fresh();
$page = pdfdoc_getpage($doc, 1);
$w = new_elementwriter();
elementwriter_begin($w, $page, ElementWriter_e_replacement, true, false);
elementwriter_writeplacedelement($w, elementbuilder_createrect($b, 1, 1, 2, 2));
$moved = elementbuilder_createrect($b, 1, 1, 2, 2);
gstate_settransform(element_getgstate($moved), 2.0, 0.0, 0.0, 2.0, 10.0, 10.0);
elementwriter_writeplacedelement($w, $moved);
elementwriter_writeelement($w, elementbuilder_createrect($b, 0, 0, 1, 1));
elementwriter_end($w);
echo contents($page), "\n";

echo "-- lifetimes\n";
$w = new_elementwriter();
$cell = elementwriter_mp_writer_get($w);
// A second writer on the same core writer: the core tells the release that
// comes second (its own, when this writer goes) from the first.
$other = new_elementwriter($cell);
var_dump(get_resource_type($cell), get_resource_type($other));
elementwriter_destroy($w);
attempt('a second destroy (the null handle)', function () use ($w) { return elementwriter_destroy($w); });
attempt('a write after destroy', function () use ($w) { elementwriter_flush($w); });
attempt('the same writer released again', function () use ($cell) { elementwriter_destroy(new_elementwriter($cell)); });
$x = new_elementwriter();
elementwriter_mp_writer_set($x, elementwriter_mp_writer_get(new_elementwriter()));
attempt('a writer given a released handle', function () use ($x) { elementwriter_flush($x); });
unset($w, $x);
// An element whose builder is gone cannot be written.
$doc = fresh();
$w = new_elementwriter();
elementwriter_begin($w, pdfdoc_getsdfdoc($doc));
$gone = new_elementbuilder();
$e = elementbuilder_createrect($gone, 0, 0, 1, 1);
elementbuilder_destroy($gone);
attempt('an element of a destroyed builder', function () use ($w, $e) { elementwriter_writeelement($w, $e); });
// A writer released while writing leaves the target as it was.
$doc = fresh();
$page = pdfdoc_getpage($doc, 1);
$w = new_elementwriter();
elementwriter_begin($w, $page, ElementWriter_e_replacement);
elementwriter_writeelement($w, $rect);
unset($w);
echo 'dropped: ', contents($page), "\n";
echo "done\n";
?>
--EXPECT--
-- the forms of begin
page: q | 0 0 1 1 re f | Q | [FlateDecode] 2 2 3 3 re f
page, underlay: [FlateDecode] q 2 2 3 3 re f  Q | 0 0 1 1 re f
page, replacement, false: [FlateDecode] 2 2 3 3 re f
page, overlay, false, false: 0 0 1 1 re f | 2 2 3 3 re f
int(0)
int(1)
int(2)
mode 7: exception -3 QVX_ElementWriterBeginOnPage: write mode 7 is none of 0 (underlay), 1 (overlay), 2 (replacement)
-- a new stream of a document, a stream object
a stream: 2 2 3 3 re
f, FlateDecode
bool(true)
bool(true)
bool(true)
string(3) "0 g"
string(11) "FlateDecode"
bool(true)
string(3) "1 g"
-- raw bytes and text
an empty buffer: 
zero bytes: 25206100620a
an integer: 3132
a null text: 
a text cut at its zero byte: 312077
-- numbers, as saved files write them
0.1 0.0000001 100000000000000000000.0 0 re f 0.3333333333333333 123456789.125 0.0000000000025 -7 re f
page scaling: q 0.0000003 0 0 0.0000003 0 0 cm
-- flush
flushed: 2 2 3 3 re f
ended: 2 2 3 3 re f 7 7 1 1 re f
-- what stays well-formed
closed by End: q BT 5 6 Td ET Q
a group end with none open: exception -3 QVX_ElementWriterWriteElement: a group end with no group open
a text end outside text: exception -3 QVX_ElementWriterWriteElement: a text end outside a text object
a new line outside text: exception -3 QVX_ElementWriterWriteElement: a new line outside a text object
a group placed: exception -3 QVX_ElementWriterWritePlacedElement: a group begin element is not placed alone (paths, images, inline images, shadings and forms are)
begin while writing: exception -3 QVX_ElementWriterBegin: the writer is writing already (End ends that writing first)
a CTM from a singular one: exception -3 QVX_ElementWriterWriteElement: the CTM of a path element cannot be reached from the singular CTM written before it
a null element: exception -3 QVX_ElementWriterWriteElement: null element
a write before begin: exception -3 QVX_ElementWriterWriteElement: not writing: Begin comes before a write
raw bytes before begin: exception -3 QVX_ElementWriterWriteBuffer: not writing: Begin comes before a write
a null text before begin: exception -3 QVX_ElementWriterWriteString: not writing: Begin comes before a write
flush before begin: exception -3 QVX_ElementWriterFlush: not writing: Begin comes before Flush
end before begin: exception -3 QVX_ElementWriterEnd: not writing: Begin comes before End
-- placed elements
q 1 1 2 2 re f Q q 2 0 0 2 10 10 cm 1 1 2 2 re f Q 0 0 1 1 re f
-- lifetimes
string(20) "_p_QVX_ElementWriter"
string(30) "_p_korvane__PDF__ElementWriter"
a second destroy (the null handle): NULL
a write after destroy: exception -3 QVX_ElementWriterFlush: null element writer
the same writer released again: exception -3 QVX_ElementWriterDestroy: invalid element writer handle (destroyed already, or never made)
a writer given a released handle: exception -3 QVX_ElementWriterFlush: invalid element writer handle (destroyed, or never made)
an element of a destroyed builder: exception -3 QVX_ElementWriterWriteElement: invalid element handle (its reading ended, or it was released)
dropped: 0 0 1 1 re f
done
