--TEST--
images: every form of creation (files, buffers, filters, readers, samples, encoded data, masks, soft masks) made, saved, reopened and read back; queries, masks, export and bad input
--INI--
velmora_host.test=1
--FILE--
<?php
function attempt($f) {
    try {
        $r = $f();
        return $r === null ? 'ok' : $r;
    } catch (Exception $e) {
        return $e->getMessage() . ' (code ' . $e->getCode() . ')';
    }
}
function read_all($filter) {
    $reader = new_filterreader($filter);
    $out = '';
    while (($piece = filterreader_read($reader, 65536)) !== '') $out .= $piece;
    return $out;
}
function describe($img) {
    $cs = image_getimagecolorspace($img);
    return sprintf('%dx%d, %d bits, %d components, space %d, mask %d, interpolate %d, intent %d, %d bytes, data %s',
        image_getimagewidth($img), image_getimageheight($img), image_getbitspercomponent($img), image_getcomponentnum($img),
        colorspace_gettype($cs), image_isimagemask($img), image_isimageinterpolate($img),
        image_getimagerenderingintent($img), image_getimagedatasize($img), md5(read_all(image_getimagedata($img))));
}
$dir = sys_get_temp_dir() . '/vlm-images-' . getmypid();
@mkdir($dir);
$doc = new_pdfdoc();
$sdf = pdfdoc_getsdfdoc($doc);
$rgb = colorspace_createdevicergb();
$gray = colorspace_createdevicegray();
$cmyk = colorspace_createdevicecmyk();
$samples = '';
for ($i = 0; $i < 36; $i++) $samples .= chr(($i * 37) % 256);
$extra = pdfdoc_createindirectdict($doc);
obj_putbool($extra, 'Interpolate', true);
obj_putname($extra, 'Intent', 'Perceptual');
$corpus = new_pdfdoc(getenv('VLM_PHPT_DIR') . '/fixtures/qpdf__qtest__qpdf__empty-decode-parms.pdf');
$jpeg = read_all(obj_getrawstream(sdfdoc_getobj(pdfdoc_getsdfdoc($corpus), 6), false));
file_put_contents("$dir/in.jpg", $jpeg);
file_put_contents("$dir/samples", $samples);

$made = array();
$made['10 samples'] = image_create($sdf, $samples, 36, 4, 3, 8, $rgb);
image_exportaspng($made['10 samples'], "$dir/in.png");
image_exportastiff(image_create($sdf, substr($samples, 0, 12), 12, 3, 1, 8, $cmyk), "$dir/in.tif");
$png = file_get_contents("$dir/in.png");
$made['2 path (PNG)'] = image_create($sdf, "$dir/in.png");
$made['2 path (JPEG)'] = image_create($sdf, "$dir/in.jpg");
$made['2 path (TIFF)'] = image_create($sdf, "$dir/in.tif");
$made['1 filter'] = image_create($sdf, new_mappedfile("$dir/in.png"));
$made['3 filter, extra'] = image_create($sdf, new_mappedfile("$dir/in.jpg"), $extra);
$made['4 path, extra'] = image_create($sdf, "$dir/in.png", $extra);
$made['5 buffer'] = image_create($sdf, $png, strlen($png));
$made['6 buffer, extra'] = image_create($sdf, $jpeg, strlen($jpeg), $extra);
$made['7 reader'] = image_create($sdf, new_filterreader(new_mappedfile("$dir/samples")), 4, 3, 8, $rgb);
$made['8 reader, extra'] = image_create($sdf, new_filterreader(new_mappedfile("$dir/samples")), 6, 6, 8, $gray, $extra);
$flate = sdfdoc_createindirectstream($sdf, $samples, 36, new_flateencode(new_filter()));
file_put_contents("$dir/flate", read_all(obj_getrawstream($flate, false)));
$made['9 reader, Flate'] = image_create($sdf, new_filterreader(new_mappedfile("$dir/flate")), 12, 3, 8, $gray, Image_e_flate);
$made['11 buffer, ASCIIHex'] = image_create($sdf, bin2hex($samples) . '>', 73, 4, 3, 8, $rgb, Image_e_ascii_hex);
$made['11 buffer, JPEG'] = image_create($sdf, $jpeg, strlen($jpeg), 49, 56, 8, $rgb, Image_e_jpeg);
$made['11 buffer, G4'] = image_create($sdf, "\xff", 1, 16, 8, 1, $gray, Image_e_g4);
$made['11 buffer, none'] = image_create($sdf, $samples, 36, 2, 2, 16, $cmyk, Image_e_none);
$made['12 samples, extra'] = image_create($sdf, $samples, 36, 3, 4, 8, $rgb, $extra);
$made['mask, reader'] = image_createimagemask($sdf, new_filterreader(new_mappedfile("$dir/samples")), 16, 4);
$made['mask, reader, extra'] = image_createimagemask($sdf, new_filterreader(new_mappedfile("$dir/samples")), 16, 4, $extra);
$made['mask, buffer'] = image_createimagemask($sdf, "\xf0\x0f", 2, 8, 2);
$made['mask, buffer, extra'] = image_createimagemask($sdf, "\xf0\x0f", 2, 8, 2, $extra);
$made['soft mask, reader'] = image_createsoftmask($sdf, new_filterreader(new_mappedfile("$dir/samples")), 6, 6, 8);
$made['soft mask, reader, extra'] = image_createsoftmask($sdf, new_filterreader(new_mappedfile("$dir/samples")), 3, 3, 16, $extra);
$made['soft mask, buffer'] = image_createsoftmask($sdf, $samples, 36, 4, 3, 8);
$made['soft mask, buffer, extra'] = image_createsoftmask($sdf, $samples, 36, 8, 4, 1, $extra);
image_setsoftmask($made['10 samples'], $made['soft mask, buffer']);
image_setmask($made['12 samples, extra'], $made['mask, buffer']);
$key = pdfdoc_createindirectarray($doc);
foreach (array(0, 10, 0, 10, 0, 10) as $v) obj_pushbacknumber($key, $v);
image_setmask($made['7 reader'], $key);

$numbers = array();
$before = array();
foreach ($made as $what => $img) {
    printf("%s: %s, %s\n", $what, get_resource_type($img), describe($img));
    $numbers[$what] = obj_getobjnum(image_getsdfobj($img));
    $before[$what] = describe($img);
}
printf("soft mask of 10: %d, mask of 12: %d, key of 7: %d numbers\n", obj_getobjnum(image_getsoftmask($made['10 samples'])),
    obj_getobjnum(image_getmask($made['12 samples, extra'])), obj_size(image_getmask($made['7 reader'])));

echo "-- saved and reopened\n";
pdfdoc_save($doc, "$dir/doc.pdf", 0);
$check = trim((string)shell_exec('qpdf --check ' . escapeshellarg("$dir/doc.pdf") . ' > /dev/null 2>&1; echo $?'));
echo "qpdf --check: ", $check === '0' ? 'clean' : ($check === '127' ? 'clean (no qpdf)' : "status $check"), "\n";
$again = new_pdfdoc("$dir/doc.pdf");
$asdf = pdfdoc_getsdfdoc($again);
$same = 0;
foreach ($numbers as $what => $n) {
    $img = new_image(sdfdoc_getobj($asdf, $n));
    if (describe($img) === $before[$what]) $same++;
    else echo "$what: DIFFERENT ", describe($img), "\n";
}
echo "$same of ", count($numbers), " read back the same\n";

echo "-- export\n";
foreach (array('10 samples', '2 path (JPEG)', '2 path (TIFF)', 'mask, buffer', '11 buffer, G4') as $what) {
    $img = new_image(sdfdoc_getobj($asdf, $numbers[$what]));
    $code = image_export($img, "$dir/out");
    $sink = new_filter(velmora_test_sink(), true);
    $writer = new_filterwriter($sink);
    $code2 = image_export($img, $writer);
    filterwriter_flush($writer);
    $bytes = read_all(filter_createinputiterator($sink));
    printf("%s: code %d, %d bytes, the same through a writer: %s, signature %s\n", $what, $code, strlen(file_get_contents("$dir/out")),
        $code2 === $code && $bytes === file_get_contents("$dir/out") ? 'yes' : 'NO', bin2hex(substr($bytes, 0, 4)));
}
$jpeg_again = new_image(sdfdoc_getobj($asdf, $numbers['2 path (JPEG)']));
image_export($jpeg_again, "$dir/out");
echo "JPEG exported byte for byte: ", file_get_contents("$dir/out") === $jpeg ? 'yes' : 'NO', "\n";
image_exportastiff($jpeg_again, "$dir/out.tif");
image_exportaspng($jpeg_again, "$dir/out.png");
printf("as TIFF %s, as PNG %s\n", bin2hex(substr(file_get_contents("$dir/out.tif"), 0, 4)), bin2hex(substr(file_get_contents("$dir/out.png"), 1, 3)));
$back = image_create($asdf, "$dir/out.png");
printf("the PNG of the JPEG made an image again: %s\n", describe($back) === describe(image_create($asdf, "$dir/out.png")) ? 'yes' : 'NO');

echo "-- views\n";
$empty = new_image();
printf("empty: valid %d, object %s, width %s\n", image_isvalid($empty), var_export(image_getsdfobj($empty), true),
    attempt(function () use ($empty) { return image_getimagewidth($empty); }));
$view = new_image(image_mp_image_get($made['5 buffer']));
printf("a raw handle's view: %s, object %d\n", get_resource_type(image_mp_image_get($view)), obj_getobjnum(image_getsdfobj($view)));
echo "decode array of the TIFF: ", var_export(image_getdecodearray($made['2 path (TIFF)']), true), "\n";
echo "not an image: ", attempt(function () use ($extra) { return new_image($extra); }), "\n";
pdfdoc_close($again);
echo "after its document closed: ", attempt(function () use ($img) { return image_getimagewidth($img); }), "\n";

echo "-- bad input\n";
$bad = array(
    'a JPEG cut short' => function () use ($sdf, $jpeg) { return image_create($sdf, substr($jpeg, 0, 600), 600); },
    'no image file' => function () use ($sdf) { return image_create($sdf, 'GIF89a....', 10); },
    'a PNG cut short' => function () use ($sdf, $png) { return image_create($sdf, substr($png, 0, 40), 40); },
    'no such file' => function () use ($sdf, $dir) { return image_create($sdf, "$dir/none.png"); },
    'a count past the buffer' => function () use ($sdf, $png) { return image_create($sdf, $png, strlen($png) + 1); },
    'samples short of the size' => function () use ($sdf, $rgb) { return image_create($sdf, 'abc', 3, 4, 3, 8, $rgb); },
    'a reader short of the size' => function () use ($sdf, $rgb, $dir) {
        return image_create($sdf, new_filterreader(new_mappedfile("$dir/samples")), 40, 40, 8, $rgb); },
    'width 0' => function () use ($sdf, $rgb) { return image_create($sdf, 'abc', 3, 0, 1, 8, $rgb); },
    'width 2^25' => function () use ($sdf, $gray) { return image_create($sdf, 'abc', 3, 33554432, 1, 8, $gray); },
    '3 bits' => function () use ($sdf, $gray) { return image_create($sdf, 'abc', 3, 2, 1, 3, $gray); },
    'the null space' => function () use ($sdf) { return image_create($sdf, 'abc', 3, 1, 1, 8, new_colorspace()); },
    'the pattern space' => function () use ($sdf) { return image_create($sdf, 'abc', 3, 1, 1, 8, colorspace_createpattern()); },
    'corrupt CCITT' => function () use ($sdf, $gray) { return image_create($sdf, "\x00\x00\x00", 3, 16, 8, 1, $gray, Image_e_g4); },
    'corrupt Flate' => function () use ($sdf, $gray) { return image_create($sdf, "xyz", 3, 2, 2, 8, $gray, Image_e_flate); },
    'kind 9' => function () use ($sdf, $gray) { return image_create($sdf, "xyz", 3, 1, 1, 8, $gray, 9); },
    'a mask short' => function () use ($sdf) { return image_createimagemask($sdf, "\xff", 1, 16, 2); },
    'a soft mask of 5 bits' => function () use ($sdf) { return image_createsoftmask($sdf, "\xff", 1, 1, 1, 5); },
    'a colour key too short' => function () use ($made, $doc) {
        $k = pdfdoc_createindirectarray($doc); obj_pushbacknumber($k, 1); image_setmask($made['10 samples'], $k); },
    'an RGB image as soft mask' => function () use ($made) { image_setsoftmask($made['10 samples'], $made['7 reader']); },
);
foreach ($bad as $what => $f) echo "$what: ", attempt($f), "\n";
$filter = new_mappedfile("$dir/samples");
echo "a filter of no image: ", attempt(function () use ($sdf, $filter) { return image_create($sdf, $filter); }), "\n";
unset($filter);
foreach (glob("$dir/*") as $f) unlink($f);
rmdir($dir);
--EXPECTF--
10 samples: _p_korvane__PDF__Image, 4x3, 8 bits, 3 components, space 1, mask 0, interpolate 0, intent 1, 36 bytes, data 0dd0a2a51a32ce47d1e53593b5576165
2 path (PNG): _p_korvane__PDF__Image, 4x3, 8 bits, 3 components, space 1, mask 0, interpolate 0, intent 1, 36 bytes, data 0dd0a2a51a32ce47d1e53593b5576165
2 path (JPEG): _p_korvane__PDF__Image, 49x56, 8 bits, 3 components, space 1, mask 0, interpolate 0, intent 1, 8232 bytes, data 6f5dd5bd088ab43114ebe8fa6b320fa4
2 path (TIFF): _p_korvane__PDF__Image, 3x1, 8 bits, 4 components, space 2, mask 0, interpolate 0, intent 1, 12 bytes, data 0d48ab2cb5e025962caf5cb3487ded5a
1 filter: _p_korvane__PDF__Image, 4x3, 8 bits, 3 components, space 1, mask 0, interpolate 0, intent 1, 36 bytes, data 0dd0a2a51a32ce47d1e53593b5576165
3 filter, extra: _p_korvane__PDF__Image, 49x56, 8 bits, 3 components, space 1, mask 0, interpolate 1, intent 3, 8232 bytes, data 6f5dd5bd088ab43114ebe8fa6b320fa4
4 path, extra: _p_korvane__PDF__Image, 4x3, 8 bits, 3 components, space 1, mask 0, interpolate 1, intent 3, 36 bytes, data 0dd0a2a51a32ce47d1e53593b5576165
5 buffer: _p_korvane__PDF__Image, 4x3, 8 bits, 3 components, space 1, mask 0, interpolate 0, intent 1, 36 bytes, data 0dd0a2a51a32ce47d1e53593b5576165
6 buffer, extra: _p_korvane__PDF__Image, 49x56, 8 bits, 3 components, space 1, mask 0, interpolate 1, intent 3, 8232 bytes, data 6f5dd5bd088ab43114ebe8fa6b320fa4
7 reader: _p_korvane__PDF__Image, 4x3, 8 bits, 3 components, space 1, mask 0, interpolate 0, intent 1, 36 bytes, data 0dd0a2a51a32ce47d1e53593b5576165
8 reader, extra: _p_korvane__PDF__Image, 6x6, 8 bits, 1 components, space 0, mask 0, interpolate 1, intent 3, 36 bytes, data 0dd0a2a51a32ce47d1e53593b5576165
9 reader, Flate: _p_korvane__PDF__Image, 12x3, 8 bits, 1 components, space 0, mask 0, interpolate 0, intent 1, 36 bytes, data 0dd0a2a51a32ce47d1e53593b5576165
11 buffer, ASCIIHex: _p_korvane__PDF__Image, 4x3, 8 bits, 3 components, space 1, mask 0, interpolate 0, intent 1, 36 bytes, data 0dd0a2a51a32ce47d1e53593b5576165
11 buffer, JPEG: _p_korvane__PDF__Image, 49x56, 8 bits, 3 components, space 1, mask 0, interpolate 0, intent 1, 8232 bytes, data 6f5dd5bd088ab43114ebe8fa6b320fa4
11 buffer, G4: _p_korvane__PDF__Image, 16x8, 1 bits, 1 components, space 0, mask 0, interpolate 0, intent 1, 16 bytes, data 8d79cbc9a4ecdde112fc91ba625b13c2
11 buffer, none: _p_korvane__PDF__Image, 2x2, 16 bits, 4 components, space 2, mask 0, interpolate 0, intent 1, 32 bytes, data 8aba751d5eda926eadc3d5ecd3eb4a08
12 samples, extra: _p_korvane__PDF__Image, 3x4, 8 bits, 3 components, space 1, mask 0, interpolate 1, intent 3, 36 bytes, data 0dd0a2a51a32ce47d1e53593b5576165
mask, reader: _p_korvane__PDF__Image, 16x4, 1 bits, 1 components, space 11, mask 1, interpolate 0, intent 1, 8 bytes, data d2330dc14844459c4fc3f08006f0c5ea
mask, reader, extra: _p_korvane__PDF__Image, 16x4, 1 bits, 1 components, space 11, mask 1, interpolate 1, intent 3, 8 bytes, data d2330dc14844459c4fc3f08006f0c5ea
mask, buffer: _p_korvane__PDF__Image, 8x2, 1 bits, 1 components, space 11, mask 1, interpolate 0, intent 1, 2 bytes, data 1ff0f4acb6ef4d317a2eebf40ccb26ff
mask, buffer, extra: _p_korvane__PDF__Image, 8x2, 1 bits, 1 components, space 11, mask 1, interpolate 1, intent 3, 2 bytes, data 1ff0f4acb6ef4d317a2eebf40ccb26ff
soft mask, reader: _p_korvane__PDF__Image, 6x6, 8 bits, 1 components, space 0, mask 0, interpolate 0, intent 1, 36 bytes, data 0dd0a2a51a32ce47d1e53593b5576165
soft mask, reader, extra: _p_korvane__PDF__Image, 3x3, 16 bits, 1 components, space 0, mask 0, interpolate 1, intent 3, 18 bytes, data 97dd43c3d43d79908d99c967766877bd
soft mask, buffer: _p_korvane__PDF__Image, 4x3, 8 bits, 1 components, space 0, mask 0, interpolate 0, intent 1, 12 bytes, data 0d48ab2cb5e025962caf5cb3487ded5a
soft mask, buffer, extra: _p_korvane__PDF__Image, 8x4, 1 bits, 1 components, space 0, mask 0, interpolate 1, intent 3, 4 bytes, data a196739af563bd828295bb17c7e213af
soft mask of 10: 29, mask of 12: 25, key of 7: 6 numbers
-- saved and reopened
qpdf --check: clean
25 of 25 read back the same
-- export
10 samples: code 0, 107 bytes, the same through a writer: yes, signature 89504e47
2 path (JPEG): code 1, 1841 bytes, the same through a writer: yes, signature ffd8ffe0
2 path (TIFF): code 3, 178 bytes, the same through a writer: yes, signature 49492a00
mask, buffer: code 0, 69 bytes, the same through a writer: yes, signature 89504e47
11 buffer, G4: code 0, 71 bytes, the same through a writer: yes, signature 89504e47
JPEG exported byte for byte: yes
as TIFF 49492a00, as PNG 504e47
the PNG of the JPEG made an image again: yes
-- views
empty: valid 0, object NULL, width QVX_ImageGetImageWidth: the image is the empty image (made of nothing) (code -3)
a raw handle's view: _p_QVX_Image, object 12
decode array of the TIFF: NULL
not an image: QVX_ImageCreateFromObj: the object is no image XObject (a stream of /Subtype /Image) (code -3)
after its document closed: QVX_ImageGetImageWidth: invalid image handle: its document is closed, its object was freed, or the value is no image (code -3)
-- bad input
a JPEG cut short: QVX_ImageCreateFromMemory2: corrupt JPEG data: Premature end of JPEG file (code -3)
no image file: QVX_ImageCreateFromMemory2: the data are no JPEG, JPEG 2000, PNG or TIFF image (code -3)
a PNG cut short: QVX_ImageCreateFromMemory2: corrupt PNG data: the PNG data end too early (code -3)
no such file: QVX_ImageCreateFromFile: cannot open the file '%s/none.png': No such file or directory (code -3)
a count past the buffer: count 108 is outside the string's 107 bytes (code -3)
samples short of the size: QVX_ImageCreateFromMemory: the buffer holds 3 bytes, fewer than the 36 of 4 x 3 samples (code -3)
a reader short of the size: QVX_ImageCreateFromStream: the reader delivers 36 bytes, fewer than the 4800 of 40 x 40 samples (code -3)
width 0: QVX_ImageCreateFromMemory: the image of 0 x 1 pixels is outside 1 to 16777216 on a side (code -3)
width 2^25: QVX_ImageCreateFromMemory: the image of 33554432 x 1 pixels is outside 1 to 16777216 on a side (code -3)
3 bits: QVX_ImageCreateFromMemory: the image has 3 bits per component, not 1, 2, 4, 8 or 16 (code -3)
the null space: QVX_ImageCreateFromMemory: the colour space is the null colour space (made of nothing) (code -3)
the pattern space: QVX_ImageCreateFromMemory: an image has no Pattern colour space (code -3)
corrupt CCITT: QVX_ImageCreateDirectFromMemory: corrupt CCITT data at row 0 (code -3)
corrupt Flate: QVX_ImageCreateDirectFromMemory: corrupt Flate data: incorrect header check (code -3)
kind 9: QVX_ImageCreateDirectFromMemory: input filter 9 is outside 0 to 6 (code -3)
a mask short: QVX_ImageCreateImageMask: the buffer holds 1 bytes, fewer than the 4 of 16 x 2 samples (code -3)
a soft mask of 5 bits: QVX_ImageCreateSoftMask: the image has 5 bits per component, not 1, 2, 4, 8 or 16 (code -3)
a colour key too short: QVX_ImageSetMaskWithObj: the colour key holds no range for each component (code -3)
an RGB image as soft mask: QVX_ImageSetSoftMask: a soft mask is a DeviceGray image (code -3)
a filter of no image: QVX_ImageCreateFromStream2: the data are no JPEG, JPEG 2000, PNG or TIFF image (code -3)
