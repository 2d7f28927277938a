--TEST--
functions: the four kinds read from objects and evaluated at hand-computed points, a short input refused, empty functions, copies and raw handles
--FILE--
<?php
function open_pdf($objects) {
    $pdf = "%PDF-1.7\n";
    $offsets = array();
    array_unshift($objects, '<</Type /Catalog>>');
    foreach ($objects as $i => $o) {
        $offsets[] = strlen($pdf);
        $pdf .= ($i + 1) . " 0 obj\n$o\nendobj\n";
    }
    $xref = strlen($pdf);
    $pdf .= "xref\n0 " . (count($objects) + 1) . "\n0000000000 65535 f \n";
    foreach ($offsets as $at) $pdf .= sprintf("%010d 00000 n \n", $at);
    $pdf .= "trailer\n<</Size " . (count($objects) + 1) . " /Root 1 0 R>>\nstartxref\n$xref\n%%EOF\n";
    return new_pdfdoc($pdf, strlen($pdf));
}
function stream($dict, $data) { return "<<$dict /Length " . strlen($data) . ">>\nstream\n$data\nendstream"; }
function attempt($f) {
    try {
        $r = $f();
        return $r === null ? 'ok' : $r;
    } catch (Exception $e) {
        return $e->getMessage() . ' (code ' . $e->getCode() . ')';
    }
}
function values($a) {
    $out = array();
    foreach ($a as $v) $out[] = round($v, 6);
    return implode(' ', $out);
}
$doc = open_pdf(array(
    stream('/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [3] /BitsPerSample 8', "\x00\x80\xff"),
    stream('/FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [2 2] /BitsPerSample 8', "\x00\xff\xff\x00"),
    '<</FunctionType 2 /Domain [0 1] /C0 [0 0.5] /C1 [1 1] /N 2>>',
    '<</FunctionType 3 /Domain [0 2] /Functions [4 0 R <</FunctionType 2 /Domain [0 1] /C0 [1 1] /C1 [0 0] /N 1>>] /Bounds [1] /Encode [0 1 0 1]>>',
    stream('/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1]', '{dup 0.5 gt {pop 1 0 1} {dup dup mul exch 2 div} ifelse}'),
    stream('/FunctionType 4 /Domain [0 1] /Range [0 10]', '{0 div}'),
    '<</FunctionType 2 /Domain [0 1] /N 1 /C0 [] /C1 []>>',
));
$sdf = pdfdoc_getsdfdoc($doc);
$points = array(
    array(2, array(0.25)), array(2, array(1.0)), array(2, array(-3.0)),
    array(3, array(0.5, 0.5)), array(3, array(1.0, 0.0)),
    array(4, array(0.5)), array(4, array(2.0)),
    array(5, array(0.5)), array(5, array(1.5)), array(5, array(2.0)),
    array(6, array(0.25)), array(6, array(0.75)),
    array(7, array(0.5)),
);
foreach ($points as $p) {
    list($n, $in) = $p;
    $f = new_pdffunction(sdfdoc_getobj($sdf, $n));
    printf("object %d (type %d, %d in, %d out) at %s: %s\n", $n, pdffunction_gettype($f), pdffunction_getinputcardinality($f),
        pdffunction_getoutputcardinality($f), implode(' ', $in),
        attempt(function () use ($f, $in) { return values(pdffunction_evalfunction($f, $in)); }));
}
printf("constants: %d %d %d %d\n", PDFFunction_e_sampled, PDFFunction_e_exponential, PDFFunction_e_stitching, PDFFunction_e_postscript);

echo "-- inputs\n";
$two = new_pdffunction(sdfdoc_getobj($sdf, 3));
echo "one input for two: ", attempt(function () use ($two) { return pdffunction_evalfunction($two, array(0.5)); }), "\n";
echo "none for two: ", attempt(function () use ($two) { return pdffunction_evalfunction($two, null); }), "\n";
echo "three for two: ", attempt(function () use ($two) { return values(pdffunction_evalfunction($two, array(0.0, 1.0, 9.0))); }), "\n";
$one = new_pdffunction(sdfdoc_getobj($sdf, 4));
echo "a float alone: ", values(pdffunction_evalfunction($one, 0.5)), "\n";
echo "empty /C0: ", attempt(function () use ($sdf) { new_pdffunction(sdfdoc_getobj($sdf, 8)); }), "\n";

echo "-- objects that are no functions\n";
foreach (array('<</FunctionType 7 /Domain [0 1]>>', '[1 2 3]', '<</FunctionType 3 /Domain [0 1] /Functions [2 0 R] /Bounds [] /Encode [0 1]>>') as $o) {
    $d = open_pdf(array($o));
    echo attempt(function () use ($d) { new_pdffunction(sdfdoc_getobj(pdfdoc_getsdfdoc($d), 2)); }), "\n";
}

echo "-- empty, copies, raw handles\n";
$empty = new_pdffunction();
echo "sdf object: ", var_export(pdffunction_getsdfobj($empty), true), "\n";
echo "type: ", attempt(function () use ($empty) { return pdffunction_gettype($empty); }), "\n";
$f = new_pdffunction(sdfdoc_getobj($sdf, 4));
$g = new_pdffunction($f);
pdffunction_destroy($f);
pdffunction_destroy($f);
echo "copy after the original is destroyed: ", values(pdffunction_evalfunction($g, array(0.5))), "\n";
echo "its object: ", obj_getobjnum(pdffunction_getsdfobj($g)), "\n";
$h = pdffunction_mp_func_get($g);
echo get_resource_type($h), "\n";
$second = new_pdffunction($h);
pdffunction_destroy($g);
echo "second owner: ", attempt(function () use ($second) { return pdffunction_gettype($second); }), "\n";
unset($second);
pdfdoc_close($doc);
echo "object of a closed document: ", attempt(function () use ($one) { return pdffunction_getsdfobj($one); }), "\n";
echo "evaluated after it closed: ", values(pdffunction_evalfunction($one, array(1.5))), "\n";
--EXPECT--
object 2 (type 0, 1 in, 1 out) at 0.25: 0.25098
object 2 (type 0, 1 in, 1 out) at 1: 1
object 2 (type 0, 1 in, 1 out) at -3: 0
object 3 (type 0, 2 in, 1 out) at 0.5 0.5: 0.5
object 3 (type 0, 2 in, 1 out) at 1 0: 1
object 4 (type 2, 1 in, 2 out) at 0.5: 0.25 0.625
object 4 (type 2, 1 in, 2 out) at 2: 1 1
object 5 (type 3, 1 in, 2 out) at 0.5: 0.25 0.625
object 5 (type 3, 1 in, 2 out) at 1.5: 0.5 0.5
object 5 (type 3, 1 in, 2 out) at 2: 0 0
object 6 (type 4, 1 in, 3 out) at 0.25: QVX_FunctionEval: calculator function leaves 2 values, fewer than its 3 outputs (code -3)
object 6 (type 4, 1 in, 3 out) at 0.75: 1 0 1
object 7 (type 4, 1 in, 1 out) at 0.5: QVX_FunctionEval: division by zero in div (code -3)
constants: 0 2 3 4
-- inputs
one input for two: PDFFunction::EvalFunction: the function takes 2 inputs, 1 given (code -3)
none for two: PDFFunction::EvalFunction: the function takes 2 inputs, 0 given (code -3)
three for two: 1
a float alone: 0.25 0.625
empty /C0: QVX_FunctionCreate: exponential function /C0 holds no or more than 32 numbers (code -3)
-- objects that are no functions
QVX_FunctionCreate: /FunctionType is not 0, 2, 3 or 4 (code -3)
QVX_FunctionCreate: a function is a dictionary or a stream (code -3)
QVX_FunctionCreate: function object 2 reaches itself (code -3)
-- empty, copies, raw handles
sdf object: NULL
type: QVX_FunctionGetType: the function is empty (made of nothing) (code -3)
copy after the original is destroyed: 0.25 0.625
its object: 4
_p_QVX_Function
second owner: QVX_FunctionGetType: invalid function handle (code -3)
object of a closed document: QVX_FunctionGetSDFObj: the object it was read from is gone (its document was closed, or the object freed) (code -3)
evaluated after it closed: 1 1
