--TEST--
image-to-RGB filters: made from objects and images, pixels of gray, RGB, Indexed, CMYK, 16-bit and mask images, alpha from soft masks, masks and colour keys, premultiplied, outliving the document
--FILE--
<?php
function read_all($filter) {
    $reader = new_filterreader($filter);
    $out = '';
    while (($piece = filterreader_read($reader, 65536)) !== '') $out .= $piece;
    return $out;
}
function attempt($f) {
    try {
        $r = $f();
        return $r === null ? 'ok' : $r;
    } catch (Exception $e) {
        return $e->getMessage() . ' (code ' . $e->getCode() . ')';
    }
}
$doc = new_pdfdoc();
$sdf = pdfdoc_getsdfdoc($doc);
$rgb = colorspace_createdevicergb();
$gray = colorspace_createdevicegray();
$cmyk = colorspace_createdevicecmyk();
$images = array(
    'gray 8' => image_create($sdf, "\x00\x40\x80\xff", 4, 2, 2, 8, $gray),
    'gray 1' => image_create($sdf, "\xa0\x40", 2, 3, 2, 1, $gray),
    'gray 16' => image_create($sdf, "\x12\x34\xab\xcd", 4, 2, 1, 16, $gray),
    'rgb 8' => image_create($sdf, "\x01\x02\x03\x04\x05\x06", 6, 2, 1, 8, $rgb),
    'cmyk 8' => image_create($sdf, "\x00\x00\x00\x00\xff\x00\x00\x80", 8, 2, 1, 8, $cmyk),
    'mask' => image_createimagemask($sdf, "\x40", 1, 3, 1),
);
$d = open_indexed($doc);
function open_indexed($doc) {
    $a = pdfdoc_createindirectarray($doc);
    obj_pushbackname($a, 'Indexed');
    obj_pushbackname($a, 'DeviceRGB');
    obj_pushbacknumber($a, 1);
    obj_pushbackstring($a, "\xff\x00\x00\x00\x00\xff", 6);
    return new_colorspace($a);
}
$images['indexed'] = image_create($sdf, "\x40", 1, 2, 1, 1, $d);
foreach ($images as $what => $img) printf("%s: rgb %s, rgba %s\n", $what, bin2hex(read_all(new_image2rgb($img))), bin2hex(read_all(new_image2rgba($img))));
$c = colorspace_convert2rgb($cmyk, new_colorpt(1.0, 0.0, 0.0, 128 / 255.0));
printf("cmyk 1 0 0 128/255 by conversion: %02x%02x%02x\n", round(colorpt_get($c, 0) * 255), round(colorpt_get($c, 1) * 255), round(colorpt_get($c, 2) * 255));

echo "-- alpha\n";
$base = image_create($sdf, str_repeat("\x80\x40\x20", 4), 12, 2, 2, 8, $rgb);
$soft = image_createsoftmask($sdf, "\x00\xff", 2, 2, 1, 8);
image_setsoftmask($base, $soft);
printf("soft mask (2x1 over 2x2): %s\n", bin2hex(read_all(new_image2rgba($base))));
printf("premultiplied: %s\n", bin2hex(read_all(new_image2rgba($base, true))));
$masked = image_create($sdf, str_repeat("\x80\x40\x20", 2), 6, 2, 1, 8, $rgb);
image_setmask($masked, image_createimagemask($sdf, "\x40", 1, 2, 1));
printf("stencil mask: %s\n", bin2hex(read_all(new_image2rgba($masked))));
$keyed = image_create($sdf, "\x00\x00\x00\x10\x10\x10", 6, 2, 1, 8, $rgb);
$key = pdfdoc_createindirectarray($doc);
foreach (array(0, 5, 0, 5, 0, 5) as $v) obj_pushbacknumber($key, $v);
image_setmask($keyed, $key);
printf("colour key: %s\n", bin2hex(read_all(new_image2rgba($keyed))));

echo "-- forms\n";
$obj = image_getsdfobj($images['rgb 8']);
printf("from the object: %s, %s\n", get_resource_type($f = new_image2rgb($obj)), bin2hex(read_all($f)));
printf("rgba from the object with the flag: %s\n", bin2hex(read_all(new_image2rgba($obj, true))));
printf("rgba from the image with the flag: %s\n", bin2hex(read_all(new_image2rgba($images['rgb 8'], true))));
$kept = new_image2rgb($images['gray 8']);
pdfdoc_close($doc);
printf("read after the document closed: %s\n", bin2hex(read_all($kept)));
$other = new_pdfdoc();
$plain = sdfdoc_createindirectstream(pdfdoc_getsdfdoc($other), 'abc', 3);
echo "not an image: ", attempt(function () use ($plain) { return new_image2rgb($plain); }), "\n";
echo "the empty image: ", attempt(function () { return new_image2rgba(new_image()); }), "\n";
$jbig2 = sdfdoc_createindirectstream(pdfdoc_getsdfdoc($other), "\x97\x4a\x42\x32", 4);
obj_putname($jbig2, 'Subtype', 'Image');
obj_putnumber($jbig2, 'Width', 8);
obj_putnumber($jbig2, 'Height', 1);
obj_putnumber($jbig2, 'BitsPerComponent', 1);
obj_putname($jbig2, 'ColorSpace', 'DeviceGray');
obj_putname($jbig2, 'Filter', 'JBIG2Decode');
echo "a JBIG2 image: ", attempt(function () use ($jbig2) { return new_image2rgb($jbig2); }), "\n";
--EXPECT--
gray 8: rgb 000000404040808080ffffff, rgba 000000ff404040ff808080ffffffffff
gray 1: rgb ffffff000000ffffff000000ffffff000000, rgba ffffffff000000ffffffffff000000ffffffffff000000ff
gray 16: rgb 121212ababab, rgba 121212ffabababff
rgb 8: rgb 010203040506, rgba 010203ff040506ff
cmyk 8: rgb ffffff007f7f, rgba ffffffff007f7fff
mask: rgb 000000ffffff000000, rgba 000000ff00000000000000ff
indexed: rgb ff00000000ff, rgba ff0000ff0000ffff
cmyk 1 0 0 128/255 by conversion: 007f7f
-- alpha
soft mask (2x1 over 2x2): 80402000804020ff80402000804020ff
premultiplied: 00000000804020ff00000000804020ff
stencil mask: 804020ff80402000
colour key: 00000000101010ff
-- forms
from the object: _p_korvane__PDF__Image2RGB, 010203040506
rgba from the object with the flag: 010203ff040506ff
rgba from the image with the flag: 010203ff040506ff
read after the document closed: 000000404040808080ffffff
not an image: QVX_FilterCreateImage2RGBFromObj: the object is no image XObject (a stream of /Subtype /Image) (code -3)
the empty image: QVX_FilterCreateImage2RGBA: the image is the empty image (made of nothing) (code -3)
a JBIG2 image: QVX_FilterCreateImage2RGBFromObj: the JBIG2Decode filter is not supported (no decoder this library may link is at hand) (code -3)
