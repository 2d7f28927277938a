--TEST--
A signature field given a signature handler is signed by the document's next save
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/fields_support.inc';
$dir = sys_get_temp_dir() . '/vlm-sig-' . getmypid();
@mkdir($dir);
// A throwaway key and certificate (the tests may run tools; the core never does).
shell_exec("cd $dir && (openssl req -x509 -newkey rsa:2048 -keyout key.pem -out cert.pem -days 2 -nodes -subj '/CN=Velmora Test'"
    . " && openssl pkcs12 -export -inkey key.pem -in cert.pem -out id.p12 -passout pass:secret) 2>/dev/null");
$doc = new_form();
$f = pdfdoc_fieldcreate($doc, 'Signature1', Field_e_signature);
$text = pdfdoc_fieldcreate($doc, 'name', Field_e_text);
$id = pdfdoc_addstdsignaturehandler($doc, "$dir/id.p12", 'secret');
echo thrown(function () use ($text, $id) { field_usesignaturehandler($text, $id); }), "\n";
echo thrown(function () use ($f, $id) { field_usesignaturehandler($f, $id + 99); }), "\n";
echo thrown(function () use ($f) { field_setvalue($f, 'x'); }), "\n";
$sig = field_usesignaturehandler($f, $id);
echo get_resource_type($sig), ' ', obj_getname(obj_findobj($sig, 'Filter')), ' ', obj_getname(obj_findobj($sig, 'SubFilter')), "\n";
echo var_export(pdfdoc_hassignatures($doc), true), "\n";
pdfdoc_save($doc, "$dir/signed.pdf", 0);
$report = shell_exec("pdfsig $dir/signed.pdf 2>&1");
foreach (explode("\n", $report) as $line)
    if (preg_match('/Field Name|Common Name|Signature Type|Validation|Total document/', $line)) echo trim($line), "\n";
foreach (glob("$dir/*") as $file) unlink($file);
rmdir($dir);
--EXPECTF--
-3 QVX_FieldUseSignatureHandler: field "name" is no signature field (its /FT is not /Sig)
-3 QVX_FieldUseSignatureHandler: the document has no signature handler %d
-3 QVX_FieldSetValueAsString: field "Signature1" is a signature field: its value is made by UseSignatureHandler
_p_korvane__SDF__Obj Adobe.PPKLite adbe.pkcs7.detached
true
- Signature Field Name: Signature1
- Signer Certificate Common Name: Velmora Test
- Signature Type: adbe.pkcs7.detached
- Total document signed
- Signature Validation: Signature is Valid.
- Certificate Validation: Certificate issuer isn't Trusted.
